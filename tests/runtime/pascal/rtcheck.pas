{ Small assertion helpers for the Pascal test programs: every failed check prints one line;
  Finish sets the exit code. }
unit rtcheck;

{$MODE DELPHI}{$H+}

interface

procedure Check(Condition: Boolean; const What: string);
procedure CheckEq(const Actual, Expected, What: string); overload;
procedure CheckEq(Actual, Expected: Int64; const What: string); overload;
procedure CheckFloat(Actual, Expected: Double; const What: string);
{ Prints a summary and ends the program with exit code 1 when a check failed. }
procedure Finish(const Name: string);
{ Shows control characters, so that CR LF differences are visible in failure lines. }
function Visible(const S: string): string;

implementation

uses
  SysUtils, Math;

var
  Checks, Failures: Integer;

function Visible(const S: string): string;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Length(S) do
    case S[I] of
      #13: Result := Result + '\r';
      #10: Result := Result + '\n';
      #9: Result := Result + '\t';
    else
      Result := Result + S[I];
    end;
end;

procedure Check(Condition: Boolean; const What: string);
begin
  Inc(Checks);
  if not Condition then
  begin
    Inc(Failures);
    WriteLn('FAIL: ', What);
  end;
end;

procedure CheckEq(const Actual, Expected, What: string);
begin
  Inc(Checks);
  if Actual <> Expected then
  begin
    Inc(Failures);
    WriteLn('FAIL: ', What);
    WriteLn('  expected: "', Visible(Expected), '"');
    WriteLn('  actual:   "', Visible(Actual), '"');
  end;
end;

procedure CheckEq(Actual, Expected: Int64; const What: string);
begin
  CheckEq(IntToStr(Actual), IntToStr(Expected), What);
end;

procedure CheckFloat(Actual, Expected: Double; const What: string);
begin
  Inc(Checks);
  if not ((Actual = Expected) or (IsNan(Actual) and IsNan(Expected))) then
  begin
    Inc(Failures);
    WriteLn('FAIL: ', What, ': expected ', FloatToStr(Expected), ', got ', FloatToStr(Actual));
  end;
end;

procedure Finish(const Name: string);
begin
  WriteLn(Name, ': ', Checks, ' checks, ', Failures, ' failed');
  if Failures > 0 then
    Halt(1);
end;

end.
