{ Checks the three runtime units on their own: the reader and the writer (including the cases
  where well-formed XML needs more than the plain scanner), the node operations that generated
  units call, the conversions of mylib and the ownership rule of tManagedStringList. }
program test_runtime;

{$MODE DELPHI}{$H+}

uses
  SysUtils, Classes, Math, Variants, rtcheck, VekXMLParser2, uXMLTools, mylib;

const
  Decl = '<?xml version=''1.0'' encoding=''ISO-8859-1'' ?>'#13#10;

type
  TRenderCase = record
    Input: string;
    Rendered: string; { the text after the declaration line }
  end;

const
  { Documents that load without error, and their rendering. }
  RenderCases: array[0..17] of TRenderCase = (
    (Input: '<a/>'; Rendered: '<a/>'),
    (Input: '<a>  </a>'; Rendered: '<a/>'),
    (Input: '<a x="1" y=''2''>t</a>'; Rendered: '<a x=''1'' y=''2''>t</a>'),
    { attribute quoting follows the value }
    (Input: '<a v="it''s" w=''say "hi"''/>'; Rendered: '<a v="it''s" w=''say "hi"''/>'),
    { a name followed by a line break or a tab ends there }
    (Input: '<r'#13#10'  x="1"'#9'y="2"><c'#9'z="3"/></r>';
     Rendered: '<r x=''1'' y=''2''>'#13#10'  <c z=''3''/>'#13#10'</r>'),
    { white space between "=" and the quote }
    (Input: '<a x ='#10'  "1" y= ''2''/>'; Rendered: '<a x=''1'' y=''2''/>'),
    { ">" inside a quoted value does not end the tag }
    (Input: '<a x="1>2" y=''/>''>t</a>'; Rendered: '<a x=''1>2'' y=''/>''>t</a>'),
    { processing instructions, a stylesheet PI first, DOCTYPE with internal subset: skipped }
    (Input: '<?xml-stylesheet href="s.xsl"?><!DOCTYPE r [ <!ENTITY e "]>"> <!-- ] > --> ]>'
       + '<r><?pi x="1"?><c/></r>';
     Rendered: '<r>'#13#10'  <c/>'#13#10'</r>'),
    { a CDATA section after a child is skipped; the one right after the start tag is the text }
    (Input: '<r><c/><![CDATA[<d>]]><e/></r>'; Rendered: '<r>'#13#10'  <c/>'#13#10'  <e/>'#13#10'</r>'),
    (Input: '<r> <![CDATA[ <x> ]]> </r>'; Rendered: '<r><![CDATA[<x>]]></r>'),
    (Input: '<r>a &amp; b &lt; c</r>'; Rendered: '<r>a &amp; b &lt; c</r>'),
    { only the text before the first markup is kept }
    (Input: '<r>one<c/>two</r>'; Rendered: '<r>one'#13#10'  <c/>'#13#10'</r>'),
    (Input: '<r><!-- c --><c>x</c></r>'; Rendered: '<r>'#13#10'  <c>x</c>'#13#10'</r>'),
    (Input: '<!-- first --><r/>'; Rendered: '<r/>'),
    { end-tag names are not compared; reading stops after the root }
    (Input: '<r><c></x></y> <<garbage'; Rendered: '<r>'#13#10'  <c/>'#13#10'</r>'),
    (Input: '<r/> trailing <<<'; Rendered: '<r/>'),
    { an attribute written twice keeps the later value at its first place }
    (Input: '<a x="1" y="2" x="3"/>'; Rendered: '<a x=''3'' y=''2''/>'),
    (Input: '<a><b><c><d>deep</d></c></b><e/></a>';
     Rendered: '<a>'#13#10'  <b>'#13#10'    <c>'#13#10'      <d>deep</d>'#13#10'    </c>'
       + #13#10'  </b>'#13#10'  <e/>'#13#10'</a>'));

type
  TErrorCase = record
    Input: string;
    Message: string; { lastError up to " near " }
    Position: Integer;
  end;

const
  ErrorCases: array[0..10] of TErrorCase = (
    (Input: ''; Message: 'Missing <'; Position: 0),
    (Input: '<a><b/>'; Message: 'Missing <'; Position: 0),
    (Input: '<a><b>'; Message: 'Expected < when parsing text'; Position: 7),
    (Input: '<a>text'; Message: 'Expected < when parsing text'; Position: 4),
    (Input: '<a><!-- x'; Message: 'Missing ->'; Position: 4),
    (Input: '<a><b'; Message: 'Missing >'; Position: 4),
    (Input: '<a b>'; Message: 'missing = when parsing attributes'; Position: 6),
    (Input: '<a b=1/>'; Message: 'missing value delimiter when parsing attributes'; Position: 9),
    { an unmatched quote does not hide the tag's end }
    (Input: '<a b="1/>'; Message: 'Expected closing " when parsing attributes'; Position: 10),
    (Input: '<a><![CDATA[x'; Message: 'Expected ]]> when parsing CDATA section'; Position: 13),
    (Input: '<a><?pi x'; Message: 'Missing ?>'; Position: 4));

procedure TestRendering;
var
  Doc: TvekXMLParser2;
  I: Integer;
  Big, Many, Expected: string;
begin
  Doc := TvekXMLParser2.Create;
  try
    for I := Low(RenderCases) to High(RenderCases) do
    begin
      Doc.loadFromText(RenderCases[I].Input);
      CheckEq(Doc.lastError, '', 'no error for ' + Visible(RenderCases[I].Input));
      CheckEq(Doc.xmlText, Decl + RenderCases[I].Rendered, 'rendering of ' + Visible(RenderCases[I].Input));
    end;
    { the declaration's values are kept; a document without one renders the defaults }
    Doc.loadFromText('<?xml version="1.1" encoding="UTF-8"?><r/>');
    CheckEq(Doc.xmlText, '<?xml version=''1.1'' encoding=''UTF-8'' ?>'#13#10'<r/>', 'declaration values');
    Doc.loadFromText('<r/>');
    CheckEq(Doc.xmlText, Decl + '<r/>', 'pseudo-attributes of an earlier file are gone');
    { the writer's buffer grows by a piece larger than its step and by many small pieces }
    Big := StringOfChar('x', 70000);
    Many := '';
    for I := 1 to 9000 do
      Many := Many + '<c/>';
    Doc.loadFromText('<r>' + Big + Many + '</r>');
    Expected := '';
    for I := 1 to 9000 do
      Expected := Expected + #13#10'  <c/>';
    CheckEq(Doc.xmlText, Decl + '<r>' + Big + Expected + #13#10'</r>', 'a rendering beyond the buffer step');
    Doc.loadFromText('<?xml version="1.0"<r/>');
    CheckEq(Doc.lastError, 'Missing ?> in xml declaration.', 'declaration without ?>');
    CheckEq(Doc.xmlText, Decl + '</>', 'empty document');
  finally
    Doc.Free;
  end;
end;

procedure TestErrors;
var
  Doc: TvekXMLParser2;
  I: Integer;
  Expected, Long: string;
  Raised: Boolean;
begin
  Doc := TvekXMLParser2.Create;
  try
    for I := Low(ErrorCases) to High(ErrorCases) do
    begin
      Doc.loadFromText(ErrorCases[I].Input);
      Expected := ErrorCases[I].Message + ' near ';
      CheckEq(Copy(Doc.lastError, 1, Length(Expected)), Expected, 'message for ' + ErrorCases[I].Input);
      CheckEq(Copy(Doc.lastError, Pos(#13#10, Doc.lastError), MaxInt),
        #13#10'Error position=' + IntToStr(ErrorCases[I].Position), 'position for ' + ErrorCases[I].Input);
    end;
    { the excerpt: 50 bytes from 20 before the position }
    Long := '<r>' + StringOfChar('x', 96) + '<a b>' + StringOfChar('y', 60) + '</r>';
    Doc.loadFromText(Long);
    CheckEq(Doc.lastError, 'missing = when parsing attributes near ' + Copy(Long, 85, 50)
      + #13#10'Error position=105', 'excerpt around the position');
    { the tree keeps what was read before the error }
    Doc.loadFromText('<r><a x="1"/><b y="2" z/></r>');
    CheckEq(IntToStr(Doc.childNodes.Count), '2', 'partial tree');
    CheckEq(TvekXMLNode2(Doc.childNodes[1]).attribute['y'], '2', 'attributes before the bad one');
    { an end tag before any start tag is an error, not a crash }
    Doc.loadFromText('</r>');
    Check(Pos(' near </r>'#13#10'Error position=5', Doc.lastError) > 0, 'end tag first: ' + Visible(Doc.lastError));
    { a bad pseudo-attribute in the declaration reaches the caller }
    Raised := False;
    try
      Doc.loadFromText('<?xml version=1.0?><r/>');
    except
      on E: EXMLParseError do
        Raised := E.Message = 'missing value delimiter when parsing attributes';
    end;
    Check(Raised, 'declaration error raised to the caller');
    { a missing file reads as empty text }
    Doc.loadFromFile('no such file.xml');
    CheckEq(Doc.lastError, 'Missing < near '#13#10'Error position=0', 'missing file');
  finally
    Doc.Free;
  end;
end;

procedure TestNodes;
var
  Doc: TvekXMLParser2;
  A, B, C: TvekXMLNode2;
  Raised: Boolean;
begin
  Doc := TvekXMLParser2.Create;
  try
    Doc.loadFromText('<p:r xmlns:p="urn:p" xmlns="urn:d" n="1"><c/><p:c2 xmlns:p="urn:inner"><q:g/>'
      + '<p:c/></p:c2><d x="1"/></p:r>');
    CheckEq(Doc.lastError, '', 'node document loads');
    { attribute keys: an index, a name, anything else }
    CheckEq(Doc.attributecount, 3, 'attributecount');
    CheckEq(Doc.attributeName[2], 'n', 'attributeName by index');
    CheckEq(Doc.attribute[2], '1', 'attribute by index');
    CheckEq(Doc.attribute['n'], '1', 'attribute by name');
    CheckEq(Doc.attribute['missing'], '', 'missing attribute');
    CheckEq(Doc.attribute[3], '', 'index at the count');
    CheckEq(Doc.attributeName[3], '', 'attributeName at the count');
    CheckEq(Doc.attribute[True], '', 'a boolean key');
    Doc.attribute['n'] := '2';
    Doc.attribute['m'] := '3';
    Doc.attribute[9] := 'ignored';
    Doc.attribute[Int64(0)] := 'urn:p2';
    CheckEq(Doc.attributeName[2] + '=' + Doc.attribute[2] + ' ' + Doc.attributeName[3] + '='
      + Doc.attribute[3] + ' ' + Doc.attribute[0], 'n=2 m=3 urn:p2', 'attribute writes');
    Raised := False;
    try
      Doc.attribute[-1];
    except
      on EListError do
        Raised := True;
    end;
    Check(Raised, 'a negative index raises the list error');
    { names }
    CheckEq(Doc.NameSpace, 'p', 'NameSpace');
    A := Doc.FirstChild;
    A.name := 'x:y:z';
    CheckEq(A.NameSpace, 'x', 'NameSpace of a name with two colons');
    A.name := 'c';
    CheckEq(A.NameSpace, '', 'NameSpace after a rename');
    A.text := 'a>b';
    Check(A.isCDATA, 'isCDATA with ">"');
    A.text := 'a&b';
    Check(not A.isCDATA, 'isCDATA cleared');
    { siblings and search }
    B := A.NextSibling;
    CheckEq(B.name, 'p:c2', 'NextSibling');
    Check(B.NextSibling.NextSibling = nil, 'NextSibling of the last child');
    Check(Doc.NextSibling = nil, 'NextSibling of the document');
    Check(Doc.findChildByName('p:c', False) = nil, 'grandchild not found without the flag');
    C := Doc.findChildByName('p:c', True);
    Check((C <> nil) and (C.ParentNode = B), 'depth first finds the grandchild');
    Check(Doc.findChildByName('d', True) = B.NextSibling, 'search continues after a subtree');
    Check(Doc.findChildByName('none', True) = nil, 'search without a match');
    Check(B.findChildByName('d', True) = nil, 'search stays below its start');
    { namespaces: nearest declaration wins, unprefixed names take the default }
    CheckEq(Doc.namespaceURI, 'urn:p2', 'prefix declared on the node');
    CheckEq(A.namespaceURI, 'urn:d', 'default namespace from the parent');
    CheckEq(B.namespaceURI, 'urn:inner', 'redeclared prefix');
    CheckEq(C.namespaceURI, 'urn:inner', 'prefix from the nearest ancestor');
    CheckEq(B.FirstChild.namespaceURI, '', 'unbound prefix');
    { adding children }
    C := B.addChildByName('p:new');
    Check((C.ParentNode = B) and (B.childNodes.Count = 3) and (C.NextSibling = nil), 'addChildByName appends');
    Check(TvekXMLNode2(B.childNodes[1]).NextSibling = C, 'NextSibling reaches an added child');
    Check(C.ownerDocument = Doc, 'added child belongs to the document');
    CheckEq(C.namespaceURI, 'urn:inner', 'added child resolves its prefix');
  finally
    Doc.Free;
  end;
end;

{ A document nested deeper than any recursion could go: load, search and free. }
procedure TestDepth;
const
  Depth = 200000;
var
  Doc: TvekXMLParser2;
  S: string;
  I, P: Integer;
begin
  SetLength(S, Depth * 7 + 3);
  P := 1;
  for I := 1 to Depth do
  begin
    Move(PChar('<e>')^, S[P], 3);
    Inc(P, 3);
  end;
  Move(PChar('<x/>')^, S[P], 4);
  Inc(P, 4);
  for I := 1 to Depth do
  begin
    Move(PChar('</e>')^, S[P], 4);
    Inc(P, 4);
  end;
  SetLength(S, P - 1);
  Doc := TvekXMLParser2.Create;
  try
    Doc.loadFromText(S);
    CheckEq(Doc.lastError, '', 'deep document loads');
    Check(Doc.findChildByName('x', True) <> nil, 'deep search');
    Doc.loadFromText('<a><b><c/></b></a>');
    CheckEq(Doc.xmlText, Decl + '<a>'#13#10'  <b>'#13#10'    <c/>'#13#10'  </b>'#13#10'</a>', 'reuse after a deep document');
  finally
    Doc.Free;
  end;
end;

procedure TestFiles;
var
  Doc: TvekXMLParser2;
  Name, Text: string;
  Bytes: string;
  I: Integer;
begin
  Name := GetTempFileName('', 'rt');
  Doc := TvekXMLParser2.Create;
  try
    { every byte value except markup survives a save and a load }
    Bytes := '';
    for I := 128 to 255 do
      Bytes := Bytes + Chr(I);
    Doc.loadFromText('<r a="' + Bytes + '">' + Bytes + '</r>');
    Text := Doc.xmlText;
    Doc.saveToFile(Name);
    Doc.loadFromFile(Name);
    CheckEq(Doc.lastError, '', 'saved file loads');
    CheckEq(Doc.xmlText, Text, 'saved file renders the same');
    Check(Doc.text = Bytes, 'high bytes kept in the text');
  finally
    Doc.Free;
    DeleteFile(Name);
  end;
end;

type
  TTracked = class
    Tag: string;
    destructor Destroy; override;
  end;

var
  FreedLog: string;

destructor TTracked.Destroy;
begin
  FreedLog := FreedLog + Tag;
  inherited Destroy;
end;

function Tracked(const Tag: string): TTracked;
begin
  Result := TTracked.Create;
  Result.Tag := Tag;
end;

procedure TestManagedList;
var
  L: tManagedStringList;
  Kept, Replaced: TTracked;
begin
  L := tManagedStringList.Create;
  L.AddObject('a', Tracked('a'));
  L.Add('plain');
  L.AddObject('b', Tracked('b'));
  Kept := Tracked('k');
  L.AddObject('k', Kept);
  Replaced := Tracked('r');
  L.AddObject('r', Replaced);
  L.Delete(3);
  L.Objects[3] := Tracked('c');
  CheckEq(FreedLog, '', 'Delete and replacing an object free nothing');
  L.Clear;
  CheckEq(FreedLog, 'abc', 'Clear frees first to last');
  CheckEq(L.Count, 0, 'Clear empties the list');
  L.AddObject('d', Tracked('d'));
  L.Free;
  CheckEq(FreedLog, 'abcd', 'Free frees what is left');
  Kept.Free;
  Replaced.Free;
end;

procedure TestNames;
begin
  CheckEq(NamePart('p:local'), 'local', 'NamePart with a prefix');
  CheckEq(NamePart('a:b:c'), 'b:c', 'NamePart with two colons');
  CheckEq(NamePart('local'), 'local', 'NamePart without a prefix');
  CheckEq(nsName('p', 'x'), 'p:x', 'nsName with an alias');
  CheckEq(nsName('', 'x'), 'x', 'nsName without an alias');
  CheckEq(colon, ':', 'colon');
  CheckEq(BoolToStr(True) + BoolToStr(False), 'truefalse', 'BoolToStr');
end;

type
  TFloatCase = record
    Text: string;
    Value: Double;
  end;

procedure TestFloats;
const
  Reads: array[0..12] of TFloatCase = (
    (Text: '1.5'; Value: 1.5), (Text: ' -2.25 '; Value: -2.25), (Text: '1e3'; Value: 1000),
    (Text: '2.5E-2'; Value: 0.025), (Text: '.5'; Value: 0.5), (Text: '5.'; Value: 5),
    (Text: '+7'; Value: 7), (Text: '1,5'; Value: -1), (Text: ''; Value: -1),
    (Text: 'abc'; Value: -1), (Text: '1e'; Value: -1), (Text: '0x10'; Value: -1), (Text: '1e400'; Value: -1));
  Values: array[0..9] of Double = (0, 0.1, -2.5, 1 / 3, 1e20, 1.5e-7, 123456789012345678.0,
    5e-324, 1.7976931348623157e308, -0.000123);
var
  I: Integer;
begin
  for I := Low(Reads) to High(Reads) do
    CheckFloat(DefStrToFloat(Reads[I].Text, -1), Reads[I].Value, 'DefStrToFloat(' + Reads[I].Text + ')');
  Check(IsNan(DefStrToFloat('NaN', 0)), 'NaN reads');
  CheckFloat(DefStrToFloat('INF', 0), Infinity, 'INF reads');
  CheckFloat(DefStrToFloat('-INF', 0), NegInfinity, '-INF reads');
  CheckEq(MyFloatToStr(NaN) + ' ' + MyFloatToStr(Infinity) + ' ' + MyFloatToStr(NegInfinity),
    'NaN INF -INF', 'special values written');
  CheckEq(MyFloatToStr(0.1), '0.1', 'short form of 0.1');
  CheckEq(MyFloatToStr(-2.5), '-2.5', 'short form of -2.5');
  for I := Low(Values) to High(Values) do
    CheckFloat(DefStrToFloat(MyFloatToStr(Values[I]), -1), Values[I], 'round trip of ' + MyFloatToStr(Values[I]));
  { independent of the user's decimal separator }
  FormatSettings.DecimalSeparator := ',';
  CheckEq(MyFloatToStr(1.5), '1.5', 'MyFloatToStr with a comma locale');
  CheckFloat(DefStrToFloat('1.5', -1), 1.5, 'DefStrToFloat with a comma locale');
  FormatSettings.DecimalSeparator := '.';
end;

procedure TestDates;
var
  D: TDateTime;
begin
  D := EncodeDate(2024, 2, 29);
  CheckFloat(DateFromXMLDateTime('2024-02-29'), D, 'date');
  CheckFloat(DateFromXMLDateTime(' 2024-02-29Z '), D, 'date with Z');
  CheckFloat(DateFromXMLDateTime('2024-02-29+05:30'), D, 'date with an offset');
  CheckFloat(DateFromXMLDateTime('2024-02-29T23:59:59'), D, 'date of a dateTime');
  CheckFloat(DateFromXMLDateTime('2023-02-29'), 0, 'no such day');
  CheckFloat(DateFromXMLDateTime('2024-2-29'), 0, 'short month');
  CheckFloat(DateFromXMLDateTime('2024-02-29x'), 0, 'trailing garbage');
  CheckFloat(DateFromXMLDateTime(''), 0, 'empty date');
  CheckFloat(TimeFromXMLDateTime('13:05:09'), EncodeTime(13, 5, 9, 0), 'time');
  CheckFloat(TimeFromXMLDateTime('13:05:09.25-08:00'), EncodeTime(13, 5, 9, 250), 'time with fraction and offset');
  CheckFloat(TimeFromXMLDateTime('13:05:09.12345'), EncodeTime(13, 5, 9, 123), 'fraction beyond milliseconds');
  CheckFloat(TimeFromXMLDateTime('2024-02-29T13:05:09'), EncodeTime(13, 5, 9, 0), 'time of a dateTime');
  CheckFloat(TimeFromXMLDateTime('24:00:00'), 0, 'end of day');
  CheckFloat(TimeFromXMLDateTime('25:00:00'), 0, 'no such hour');
  CheckFloat(TimeFromXMLDateTime('13:05'), 0, 'time without seconds');
  CheckFloat(DateTimeFromXMLDateTime('2024-02-29T13:05:09.5Z'),
    ComposeDateTime(D, EncodeTime(13, 5, 9, 500)), 'dateTime');
  CheckFloat(DateTimeFromXMLDateTime('2024-02-29'), D, 'dateTime of a date');
  CheckFloat(DateTimeFromXMLDateTime('1850-07-04T06:00:00'),
    ComposeDateTime(EncodeDate(1850, 7, 4), EncodeTime(6, 0, 0, 0)), 'dateTime before 1899');
  CheckFloat(DateTimeFromXMLDateTime('2024-02-29 13:05:09'), 0, 'blank instead of T');
  CheckEq(DateToXMLDateTime(D), '2024-02-29', 'date written');
  CheckEq(DateToXMLDateTime(EncodeDate(1850, 7, 4)), '1850-07-04', 'date before 1899 written');
  CheckEq(TimeToXMLDateTime(EncodeTime(7, 8, 9, 0)), '07:08:09', 'time written');
  CheckEq(TimeToXMLDateTime(EncodeTime(7, 8, 9, 40)), '07:08:09.040', 'milliseconds written');
  CheckEq(DateTimeToXMLDateTime(ComposeDateTime(D, EncodeTime(23, 59, 59, 999))),
    '2024-02-29T23:59:59.999', 'dateTime written');
  CheckEq(DateTimeToXMLDateTime(D + 0.99999999999), '2024-03-01T00:00:00', 'rounding up to midnight');
  CheckEq(DateTimeToXMLDateTime(ComposeDateTime(EncodeDate(1850, 7, 4), EncodeTime(6, 0, 0, 0))),
    '1850-07-04T06:00:00', 'dateTime before 1899 written');
  FormatSettings.DateSeparator := '/';
  FormatSettings.TimeSeparator := '.';
  CheckEq(DateTimeToXMLDateTime(ComposeDateTime(D, EncodeTime(1, 2, 3, 0))), '2024-02-29T01:02:03',
    'independent of the locale');
end;

begin
  TestRendering;
  TestErrors;
  TestNodes;
  TestDepth;
  TestFiles;
  TestManagedList;
  TestNames;
  TestFloats;
  TestDates;
  Finish('test_runtime');
end.
