{ mylib: the conversions and name helpers that units written by Tarvelo call.

  Numbers, booleans, dates and times are read and written in the lexical forms of XML Schema,
  whatever the user's regional settings are:
  - double: "-1.5", "2.5E-7", "INF", "-INF", "NaN";
  - boolean: "true" and "false" (the generated loading code accepts "true" as true);
  - date "2024-02-29", time "13:05:09" or "13:05:09.250", dateTime "2024-02-29T13:05:09".
  A time zone suffix ("Z", "+01:00") is accepted on reading and ignored: TDateTime holds no
  zone, so the value is the local time as written. Fractions of a second are kept to the
  millisecond. Text that is not of the expected form reads as 0.

  StrToIntDef, StrToInt64Def and IntToStr come from SysUtils. BoolToStr here takes the place of
  the SysUtils one in units that name mylib after SysUtils. }
unit mylib;

{$IFDEF FPC}
  {$MODE DELPHI}
  {$H+}
{$ELSE}
  {$IF CompilerVersion >= 24.0}
    {$ZEROBASEDSTRINGS OFF}
  {$IFEND}
{$ENDIF}

interface

const
  { What separates a namespace prefix from the local name. }
  colon = ':';

{ The local part of a possibly prefixed XML name: the text after its first colon, or the whole
  name when it has no colon. }
function NamePart(const QName: string): string;
{ The element name for a namespace alias and a local name: alias + colon + name, or the name
  alone when the alias is empty. }
function nsName(const Alias, LocalName: string): string;

{ XML Schema double (or decimal) text to a number; Default when the text is no number. White
  space around the number is allowed. }
function DefStrToFloat(const S: string; const Default: Double): Double;
{ A number as XML Schema double text, with as many digits as it takes to read back the same
  value ("0.1", "1E20", "INF", "NaN"). }
function MyFloatToStr(const Value: Double): string;
{ "true" or "false". }
function BoolToStr(const Value: Boolean): string;

function DateFromXMLDateTime(const S: string): TDateTime;
function TimeFromXMLDateTime(const S: string): TDateTime;
function DateTimeFromXMLDateTime(const S: string): TDateTime;
function DateToXMLDateTime(const Value: TDateTime): string;
function TimeToXMLDateTime(const Value: TDateTime): string;
function DateTimeToXMLDateTime(const Value: TDateTime): string;

implementation

uses
  SysUtils, Math;

function NamePart(const QName: string): string;
var
  P: Integer;
begin
  P := Pos(colon, QName);
  if P > 0 then
    Result := Copy(QName, P + 1, MaxInt)
  else
    Result := QName;
end;

function nsName(const Alias, LocalName: string): string;
begin
  if Alias = '' then
    Result := LocalName
  else
    Result := Alias + colon + LocalName;
end;

function IsDigit(C: Char): Boolean;
begin
  Result := (C >= '0') and (C <= '9');
end;

{ Whether S is an XML Schema decimal or double literal: an optional sign, digits with at most
  one ".", at least one digit, then optionally "E" or "e", an optional sign and digits. }
function IsNumberText(const S: string): Boolean;
var
  I, Len, Digits: Integer;
begin
  Result := False;
  Len := Length(S);
  I := 1;
  if (I <= Len) and ((S[I] = '+') or (S[I] = '-')) then
    Inc(I);
  Digits := 0;
  while (I <= Len) and IsDigit(S[I]) do
  begin
    Inc(I);
    Inc(Digits);
  end;
  if (I <= Len) and (S[I] = '.') then
  begin
    Inc(I);
    while (I <= Len) and IsDigit(S[I]) do
    begin
      Inc(I);
      Inc(Digits);
    end;
  end;
  if Digits = 0 then
    Exit;
  if (I <= Len) and ((S[I] = 'E') or (S[I] = 'e')) then
  begin
    Inc(I);
    if (I <= Len) and ((S[I] = '+') or (S[I] = '-')) then
      Inc(I);
    if (I > Len) or not IsDigit(S[I]) then
      Exit;
    while (I <= Len) and IsDigit(S[I]) do
      Inc(I);
  end;
  Result := I > Len;
end;

{ Reads a number as DefStrToFloat does; false when the text is no number or beyond the range
  of Double. }
function TryXMLStrToFloat(const S: string; out Value: Double): Boolean;
var
  T: string;
  Code: Integer;
  Mask: TFPUExceptionMask;
begin
  T := Trim(S);
  Result := True;
  if T = 'NaN' then
    Value := NaN
  else if (T = 'INF') or (T = '+INF') then
    Value := Infinity
  else if T = '-INF' then
    Value := NegInfinity
  else if IsNumberText(T) then
  begin
    { Val always reads "." as the decimal separator, whatever the locale. Floating-point
      exceptions are masked meanwhile, so that a number beyond the range of Double ("1e400")
      gives an infinity here, not an error at some later operation. }
    Mask := GetExceptionMask;
    SetExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow, exPrecision]);
    try
      Val(T, Value, Code);
      ClearExceptions(False);
    finally
      SetExceptionMask(Mask);
    end;
    Result := (Code = 0) and not IsInfinite(Value) and not IsNan(Value);
  end
  else
    Result := False;
end;

function DefStrToFloat(const S: string; const Default: Double): Double;
begin
  if not TryXMLStrToFloat(S, Result) then
    Result := Default;
end;

function MyFloatToStr(const Value: Double): string;
var
  Fmt: TFormatSettings;
  Precision: Integer;
  Back: Double;
begin
  if IsNan(Value) then
    Result := 'NaN'
  else if IsInfinite(Value) then
  begin
    if Value > 0 then
      Result := 'INF'
    else
      Result := '-INF';
  end
  else
  begin
{$IFDEF FPC}
    Fmt := DefaultFormatSettings;
{$ELSE}
    Fmt := TFormatSettings.Create;
{$ENDIF}
    Fmt.DecimalSeparator := '.';
    Fmt.ThousandSeparator := ',';
    { The shortest of 15, 16 or 17 significant digits that reads back as the same value. }
    for Precision := 15 to 17 do
    begin
      Result := FloatToStrF(Value, ffGeneral, Precision, 0, Fmt);
      if TryXMLStrToFloat(Result, Back) and (Back = Value) then
        Exit;
    end;
  end;
end;

function BoolToStr(const Value: Boolean): string;
begin
  if Value then
    Result := 'true'
  else
    Result := 'false';
end;

{ Reads Count digits at I (moving I past them) into N; false when there are fewer. }
function ReadDigits(const S: string; var I: Integer; Count: Integer; out N: Integer): Boolean;
var
  K: Integer;
begin
  Result := False;
  N := 0;
  for K := 1 to Count do
  begin
    if (I > Length(S)) or not IsDigit(S[I]) then
      Exit;
    N := N * 10 + Ord(S[I]) - Ord('0');
    Inc(I);
  end;
  Result := True;
end;

{ Whether the rest of S from I is empty or a time zone: "Z", or "+hh:mm" / "-hh:mm". }
function IsZoneRest(const S: string; I: Integer): Boolean;
var
  H, M: Integer;
begin
  if I > Length(S) then
    Result := True
  else if S[I] = 'Z' then
    Result := I = Length(S)
  else if (S[I] = '+') or (S[I] = '-') then
  begin
    Inc(I);
    Result := ReadDigits(S, I, 2, H) and (I <= Length(S)) and (S[I] = ':');
    if Result then
    begin
      Inc(I);
      Result := ReadDigits(S, I, 2, M) and (I > Length(S)) and (H <= 14) and (M <= 59);
    end;
  end
  else
    Result := False;
end;

{ "YYYY-MM-DD" at I (years 0001 to 9999); I ends past it. }
function ParseDate(const S: string; var I: Integer; out D: TDateTime): Boolean;
var
  Y, M, Day: Integer;
begin
  Result := ReadDigits(S, I, 4, Y) and (I <= Length(S)) and (S[I] = '-');
  if not Result then
    Exit;
  Inc(I);
  Result := ReadDigits(S, I, 2, M) and (I <= Length(S)) and (S[I] = '-');
  if not Result then
    Exit;
  Inc(I);
  Result := ReadDigits(S, I, 2, Day) and TryEncodeDate(Y, M, Day, D);
end;

{ "hh:mm:ss" with an optional fraction at I; I ends past it. "24:00:00" is midnight. }
function ParseTime(const S: string; var I: Integer; out T: TDateTime): Boolean;
var
  H, M, Sec, MSec, Digits: Integer;
begin
  Result := ReadDigits(S, I, 2, H) and (I <= Length(S)) and (S[I] = ':');
  if not Result then
    Exit;
  Inc(I);
  Result := ReadDigits(S, I, 2, M) and (I <= Length(S)) and (S[I] = ':');
  if not Result then
    Exit;
  Inc(I);
  Result := ReadDigits(S, I, 2, Sec);
  if not Result then
    Exit;
  MSec := 0;
  if (I <= Length(S)) and (S[I] = '.') then
  begin
    Inc(I);
    Digits := 0;
    while (I <= Length(S)) and IsDigit(S[I]) do
    begin
      { Milliseconds: the first three digits; further digits are dropped. }
      if Digits < 3 then
        MSec := MSec * 10 + Ord(S[I]) - Ord('0');
      Inc(Digits);
      Inc(I);
    end;
    Result := Digits > 0;
    if not Result then
      Exit;
    while Digits < 3 do
    begin
      MSec := MSec * 10;
      Inc(Digits);
    end;
  end;
  if (H = 24) and (M = 0) and (Sec = 0) and (MSec = 0) then
    H := 0;
  Result := TryEncodeTime(H, M, Sec, MSec, T);
end;

function DateFromXMLDateTime(const S: string): TDateTime;
var
  T: string;
  I: Integer;
  D, Dummy: TDateTime;
begin
  Result := 0;
  T := Trim(S);
  I := 1;
  if not ParseDate(T, I, D) then
    Exit;
  { A dateTime text gives its date. }
  if (I <= Length(T)) and (T[I] = 'T') then
  begin
    Inc(I);
    if not ParseTime(T, I, Dummy) then
      Exit;
  end;
  if IsZoneRest(T, I) then
    Result := D;
end;

function TimeFromXMLDateTime(const S: string): TDateTime;
var
  T: string;
  I: Integer;
  D, Tm: TDateTime;
begin
  Result := 0;
  T := Trim(S);
  I := 1;
  { A dateTime text gives its time. }
  if (Length(T) > 10) and (T[11] = 'T') then
  begin
    if not ParseDate(T, I, D) then
      Exit;
    Inc(I);
  end;
  if ParseTime(T, I, Tm) and IsZoneRest(T, I) then
    Result := Tm;
end;

{ A date and a time of day as one value. Before 1899-12-30 the value is negative and its
  fraction still counts forward from midnight, so the time is subtracted there. }
function JoinDateTime(const D, T: TDateTime): TDateTime;
begin
  if D < 0 then
    Result := D - T
  else
    Result := D + T;
end;

function DateTimeFromXMLDateTime(const S: string): TDateTime;
var
  T: string;
  I: Integer;
  D, Tm: TDateTime;
begin
  Result := 0;
  T := Trim(S);
  I := 1;
  if not ParseDate(T, I, D) then
    Exit;
  Tm := 0;
  { A date text alone gives that date at midnight. }
  if (I <= Length(T)) and (T[I] = 'T') then
  begin
    Inc(I);
    if not ParseTime(T, I, Tm) then
      Exit;
  end;
  if IsZoneRest(T, I) then
    Result := JoinDateTime(D, Tm);
end;

function Pad(N, Width: Integer): string;
begin
  Result := IntToStr(N);
  while Length(Result) < Width do
    Result := '0' + Result;
end;

{ Date and time are taken from the value rounded to the millisecond once, so that a value just
  before midnight gives the next day at 00:00:00 in both parts, not the old day at 00:00:00. }
procedure SplitDateTime(const Value: TDateTime; out DatePart: string; out TimePart: string);
var
  Stamp, DayOnly: TTimeStamp;
  Y, M, D: Word;
  MS: Integer;
begin
  Stamp := DateTimeToTimeStamp(Value);
  DayOnly.Date := Stamp.Date;
  DayOnly.Time := 0;
  DecodeDate(TimeStampToDateTime(DayOnly), Y, M, D);
  DatePart := Pad(Y, 4) + '-' + Pad(M, 2) + '-' + Pad(D, 2);
  MS := Stamp.Time;
  TimePart := Pad(MS div 3600000, 2) + ':' + Pad(MS div 60000 mod 60, 2) + ':'
    + Pad(MS div 1000 mod 60, 2);
  if MS mod 1000 <> 0 then
    TimePart := TimePart + '.' + Pad(MS mod 1000, 3);
end;

function DateToXMLDateTime(const Value: TDateTime): string;
var
  TimePart: string;
begin
  SplitDateTime(Value, Result, TimePart);
end;

function TimeToXMLDateTime(const Value: TDateTime): string;
var
  DatePart: string;
begin
  SplitDateTime(Value, DatePart, Result);
end;

function DateTimeToXMLDateTime(const Value: TDateTime): string;
var
  DatePart, TimePart: string;
begin
  SplitDateTime(Value, DatePart, TimePart);
  Result := DatePart + 'T' + TimePart;
end;

end.
