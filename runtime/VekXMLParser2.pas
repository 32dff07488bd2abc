{ VekXMLParser2: the XML document library that units written by Tarvelo are compiled against.

  TvekXMLNode2 is one element: a name, a text, an ordered list of attributes and an ordered list
  of child elements. TvekXMLParser2 is the document and is itself the root element of the text it
  has read. Names, texts and attribute values are kept exactly as they stand in the source: no
  entity or character reference is decoded or encoded, and names compare exactly.

  The reader and the writer behave as Tarvelo's own XML library does, so a file that Tarvelo
  renders and a file that this unit saves have the same text:
  - the reader keeps elements, attributes and each element's text (the plain text or the one
    CDATA section right after its start tag); comments, processing instructions, a document type
    declaration, text after a child element and CDATA sections after a child are skipped;
  - a syntax error stops the reading and leaves its message in lastError; the tree keeps what
    was read before it;
  - the writer puts a declaration line first, then one element per line, two blanks of
    indentation per level, CR LF line ends, and a CDATA section around a text that holds
    "<" or ">".

  Reading, rendering and freeing do not recurse per nesting level, so deeply nested documents
  do not exhaust the stack.

  Byte strings: with Free Pascal and Delphi before 2009, string holds the file's bytes as they
  are. With a Unicode Delphi every byte of the file becomes one Char of the same code (0..255),
  and saving writes each Char back as one byte, so the bytes survive a load and a save
  unchanged. }
unit VekXMLParser2;

{$IFDEF FPC}
  {$MODE DELPHI}
  {$H+}
{$ELSE}
  {$IF CompilerVersion >= 24.0}
    {$ZEROBASEDSTRINGS OFF}
  {$IFEND}
{$ENDIF}

interface

uses
  Classes, SysUtils, Variants;

type
  TvekXMLParser2 = class;
  TvekXMLNode2 = class;

  { Raised for the reader's syntax errors. }
  EXMLParseError = class(Exception);

  TvekXMLAttribute2 = class
  public
    value: string;
    name: string;
  end;

  { An ordered list that owns its items: Clear frees every item, first to last, then empties
    the list; destroying the list clears it. An index outside the list raises EListError. }
  TvekXMLNodeList2 = class
  private
    FItems: array of TObject;
    FCount: Integer;
    function Get(Index: Integer): TObject;
    procedure Put(Index: Integer; Item: TObject);
  public
    destructor Destroy; override;
    function Add(Item: TObject): Integer;
    procedure Clear; virtual;
    { Empties the list without freeing the items (they have been handed over elsewhere). }
    procedure Release;
    property Count: Integer read FCount;
    property Items[Index: Integer]: TObject read Get write Put; default;
  end;

  TvekXMLNode2 = class
  private
    FName: string;
    FNameSpace: string;
    FText: string;
    FisCDATA: Boolean;
    FownerDocument: TvekXMLParser2;
    FParentNode: TvekXMLNode2;
    FIndex: Integer; { position in the parent's childNodes, for NextSibling }
    FchildNodes: TvekXMLNodeList2;
    Fattributes: TvekXMLNodeList2;
    procedure SetName(const Value: string);
    procedure SetText(const Value: string);
    function GetAttributeName(Index: Integer): string;
    function GetAttribute(Key: Variant): string;
    procedure SetAttribute(Key: Variant; const Value: string);
    function GetAttributeByIndex(Index: Integer): string;
    procedure SetAttributeByIndex(Index: Integer; const Value: string);
    function GetAttributeByName(const AName: string): string;
    procedure SetAttributeByName(const AName, Value: string);
  protected
    procedure ClearNode;
    procedure AppendChild(Child: TvekXMLNode2);
  public
    constructor Create;
    destructor Destroy; override;

    function attributecount: Integer;
    function indexOfAttribute(const AName: string): Integer;
    function findChildByName(const AName: string; Recursive: Boolean): TvekXMLNode2;
    function FirstChild: TvekXMLNode2;
    function NextSibling: TvekXMLNode2;
    { Appends a new last child with the given name and returns it. }
    function addChildByName(const AName: string): TvekXMLNode2;
    { The URI bound to this node's prefix by an xmlns declaration on the node or its nearest
      ancestor; an unprefixed name resolves through the default "xmlns". Empty when unbound. }
    function namespaceURI: string;

    { The qualified name as written, prefix included; writing it also sets NameSpace. }
    property name: string read FName write SetName;
    { The prefix: the part of name before its first colon, empty without a colon. }
    property NameSpace: string read FNameSpace;
    { Writing the text also sets isCDATA (whether it holds "<" or ">"). }
    property text: string read FText write SetText;
    property isCDATA: Boolean read FisCDATA;
    property ownerDocument: TvekXMLParser2 read FownerDocument;
    property ParentNode: TvekXMLNode2 read FParentNode;
    { Children in document order; items are TvekXMLNode2. }
    property childNodes: TvekXMLNodeList2 read FchildNodes;
    { Attributes in the order their names were first set; items are TvekXMLAttribute2. }
    property attributes: TvekXMLNodeList2 read Fattributes;
    { The name of the attribute at a 0-based index; empty at or beyond the count; a negative
      index raises the list's index error. }
    property attributeName[Index: Integer]: string read GetAttributeName;
    { The key is an integer index or a string name. Reading a missing attribute gives the empty
      string; writing by a new name appends, by an index at or beyond the count does nothing. }
    property attribute[Key: Variant]: string read GetAttribute write SetAttribute;
  end;

  TvekXMLParser2 = class(TvekXMLNode2)
  private
    FsourceText: string;
    FparsePosition: Integer;
    FlastError: string;
    Fdeclaration: TvekXMLNode2;
    { writer state }
    FBuffer: string;
    FBufferLength: Integer;
    FBufferIncrement: Integer;
    function parseDocument: string;
    procedure nextTag(out Inner: string; out TagEnd: Integer);
    procedure skipDoctype(Start: Integer);
    procedure parseElements;
    procedure parseAttributes(Node: TvekXMLNode2; const AttrText: string);
    procedure parseText(Node: TvekXMLNode2);
    procedure appendText(const Piece: string);
    procedure writeNodeStart(Node: TvekXMLNode2; Depth: Integer);
    function GetXmlText: string;
  public
    constructor Create;
    destructor Destroy; override;
    { Reads the file whole and builds the tree. A syntax error in the body leaves its message
      in lastError (empty after a successful load). A missing file reads as empty text. }
    procedure loadFromFile(const FileName: string);
    { The same on text already in memory. }
    procedure loadFromText(const Source: string);
    { Writes xmlText to the file, byte for byte. }
    procedure saveToFile(const FileName: string);

    property xmlText: string read GetXmlText;
    property lastError: string read FlastError;
    property sourceText: string read FsourceText;
    property parsePosition: Integer read FparsePosition;
    property declaration: TvekXMLNode2 read Fdeclaration;
  end;

implementation

uses
  StrUtils;

const
  CRLF = #13#10;

{ The file's bytes as a string: one Char per byte. A missing file gives the empty string. }
function readFileText(const FileName: string): string;
var
  Stream: TFileStream;
  Size: Integer;
{$IFDEF UNICODE}
  Bytes: TBytes;
  I: Integer;
{$ENDIF}
begin
  Result := '';
  if not FileExists(FileName) then
    Exit;
  Stream := TFileStream.Create(FileName, fmOpenRead or fmShareDenyWrite);
  try
    if Stream.Size > High(Integer) then
      raise EStreamError.Create('File too large: ' + FileName);
    Size := Integer(Stream.Size);
{$IFDEF UNICODE}
    SetLength(Bytes, Size);
    if Size > 0 then
      Stream.ReadBuffer(Bytes[0], Size);
    SetLength(Result, Size);
    for I := 0 to Size - 1 do
      Result[I + 1] := Char(Bytes[I]);
{$ELSE}
    SetLength(Result, Size);
    if Size > 0 then
      Stream.ReadBuffer(Result[1], Size);
{$ENDIF}
  finally
    Stream.Free;
  end;
end;

procedure writeFileText(const FileName, Text: string);
var
  Stream: TFileStream;
{$IFDEF UNICODE}
  Bytes: TBytes;
  I: Integer;
{$ENDIF}
begin
  Stream := TFileStream.Create(FileName, fmCreate);
  try
{$IFDEF UNICODE}
    SetLength(Bytes, Length(Text));
    for I := 1 to Length(Text) do
      Bytes[I - 1] := Byte(Ord(Text[I]));
    if Length(Bytes) > 0 then
      Stream.WriteBuffer(Bytes[0], Length(Bytes));
{$ELSE}
    if Length(Text) > 0 then
      Stream.WriteBuffer(Text[1], Length(Text));
{$ENDIF}
  finally
    Stream.Free;
  end;
end;

function IsXMLSpace(C: Char): Boolean;
begin
  Result := (C = ' ') or (C = #9) or (C = #10) or (C = #13);
end;

{ Whether Pattern stands in Text at position P (without copying). }
function StartsAt(const Text, Pattern: string; P: Integer): Boolean;
var
  I: Integer;
begin
  Result := False;
  if (P < 1) or (P + Length(Pattern) - 1 > Length(Text)) then
    Exit;
  for I := 1 to Length(Pattern) do
    if Text[P + I - 1] <> Pattern[I] then
      Exit;
  Result := True;
end;

{ Text[First..Last] without the bytes of 32 or less at both ends, copied once. }
function TrimmedCopy(const Text: string; First, Last: Integer): string;
begin
  while (First <= Last) and (Text[First] <= ' ') do
    Inc(First);
  while (Last >= First) and (Text[Last] <= ' ') do
    Dec(Last);
  Result := Copy(Text, First, Last - First + 1);
end;

{ TvekXMLNodeList2 }

function TvekXMLNodeList2.Get(Index: Integer): TObject;
begin
  if (Index < 0) or (Index >= FCount) then
    raise EListError.CreateFmt('List index (%d) out of bounds', [Index]);
  Result := FItems[Index];
end;

procedure TvekXMLNodeList2.Put(Index: Integer; Item: TObject);
begin
  if (Index < 0) or (Index >= FCount) then
    raise EListError.CreateFmt('List index (%d) out of bounds', [Index]);
  FItems[Index] := Item;
end;

function TvekXMLNodeList2.Add(Item: TObject): Integer;
begin
  if FCount = Length(FItems) then
  begin
    if FCount < 4 then
      SetLength(FItems, 4)
    else
      SetLength(FItems, 2 * FCount);
  end;
  FItems[FCount] := Item;
  Result := FCount;
  Inc(FCount);
end;

procedure TvekXMLNodeList2.Clear;
var
  I: Integer;
begin
  for I := 0 to FCount - 1 do
    FItems[I].Free;
  Release;
end;

destructor TvekXMLNodeList2.Destroy;
begin
  Clear;
  inherited Destroy;
end;

procedure TvekXMLNodeList2.Release;
begin
  FItems := nil;
  FCount := 0;
end;

{ TvekXMLNode2 }

constructor TvekXMLNode2.Create;
begin
  inherited Create;
  FchildNodes := TvekXMLNodeList2.Create;
  Fattributes := TvekXMLNodeList2.Create;
end;

{ Frees the subtree without recursion: the descendants are detached onto a work list first, so
  each node that is freed has no children of its own left. }
destructor TvekXMLNode2.Destroy;
var
  Pending: TList;
  Node: TvekXMLNode2;
  I: Integer;
begin
  if (FchildNodes <> nil) and (FchildNodes.Count > 0) then
  begin
    Pending := TList.Create;
    try
      for I := FchildNodes.Count - 1 downto 0 do
        Pending.Add(FchildNodes[I]);
      FchildNodes.Release;
      while Pending.Count > 0 do
      begin
        Node := TvekXMLNode2(Pending[Pending.Count - 1]);
        Pending.Delete(Pending.Count - 1);
        for I := Node.FchildNodes.Count - 1 downto 0 do
          Pending.Add(Node.FchildNodes[I]);
        Node.FchildNodes.Release;
        Node.Free;
      end;
    finally
      Pending.Free;
    end;
  end;
  FchildNodes.Free;
  Fattributes.Free;
  inherited Destroy;
end;

procedure TvekXMLNode2.ClearNode;
var
  Child: TvekXMLNode2;
  I: Integer;
begin
  Fattributes.Clear;
  { Free each child (iteratively, through its destructor), then empty the list. }
  for I := 0 to FchildNodes.Count - 1 do
  begin
    Child := TvekXMLNode2(FchildNodes[I]);
    FchildNodes[I] := nil;
    Child.Free;
  end;
  FchildNodes.Release;
  SetName('');
  SetText('');
end;

procedure TvekXMLNode2.AppendChild(Child: TvekXMLNode2);
begin
  Child.FParentNode := Self;
  Child.FIndex := FchildNodes.Add(Child);
end;

procedure TvekXMLNode2.SetName(const Value: string);
var
  P: Integer;
begin
  FName := Value;
  P := Pos(':', Value);
  if P > 0 then
    FNameSpace := Copy(Value, 1, P - 1)
  else
    FNameSpace := '';
end;

procedure TvekXMLNode2.SetText(const Value: string);
begin
  FText := Value;
  FisCDATA := (Pos('<', Value) > 0) or (Pos('>', Value) > 0);
end;

function TvekXMLNode2.attributecount: Integer;
begin
  Result := Fattributes.Count;
end;

function TvekXMLNode2.indexOfAttribute(const AName: string): Integer;
var
  I: Integer;
begin
  for I := 0 to Fattributes.Count - 1 do
    if TvekXMLAttribute2(Fattributes[I]).name = AName then
    begin
      Result := I;
      Exit;
    end;
  Result := -1;
end;

function TvekXMLNode2.GetAttributeName(Index: Integer): string;
begin
  if Index < Fattributes.Count then
    Result := TvekXMLAttribute2(Fattributes[Index]).name { a negative index raises here }
  else
    Result := '';
end;

function TvekXMLNode2.GetAttributeByIndex(Index: Integer): string;
begin
  if Index < Fattributes.Count then
    Result := TvekXMLAttribute2(Fattributes[Index]).value
  else
    Result := '';
end;

procedure TvekXMLNode2.SetAttributeByIndex(Index: Integer; const Value: string);
begin
  if Index < Fattributes.Count then
    TvekXMLAttribute2(Fattributes[Index]).value := Value;
end;

function TvekXMLNode2.GetAttributeByName(const AName: string): string;
var
  I: Integer;
begin
  I := indexOfAttribute(AName);
  if I >= 0 then
    Result := TvekXMLAttribute2(Fattributes[I]).value
  else
    Result := '';
end;

procedure TvekXMLNode2.SetAttributeByName(const AName, Value: string);
var
  I: Integer;
  Attr: TvekXMLAttribute2;
begin
  I := indexOfAttribute(AName);
  if I >= 0 then
    TvekXMLAttribute2(Fattributes[I]).value := Value
  else
  begin
    Attr := TvekXMLAttribute2.Create;
    Attr.name := AName;
    Attr.value := Value;
    Fattributes.Add(Attr);
  end;
end;

type
  TKeyKind = (kkOther, kkIndex, kkName);

{ Integer-typed variants are indexes, string-typed ones names; anything else is neither. An
  index beyond the range of Integer is taken as High(Integer) (always at or beyond the count). }
function KeyKind(const Key: Variant; out Index: Integer): TKeyKind;
var
  Big: Int64;
begin
  Index := 0;
  case VarType(Key) and varTypeMask of
    varSmallint, varInteger, varShortInt, varByte, varWord, varLongWord, varInt64:
      begin
        Big := Key;
        if Big > High(Integer) then
          Index := High(Integer)
        else if Big < Low(Integer) then
          Index := Low(Integer)
        else
          Index := Integer(Big);
        Result := kkIndex;
      end;
    {$IFDEF FPC}varQWord{$ELSE}varUInt64{$ENDIF}:
      begin
        Index := High(Integer);
        Result := kkIndex;
      end;
  else
    if VarIsStr(Key) then
      Result := kkName
    else
      Result := kkOther;
  end;
end;

function TvekXMLNode2.GetAttribute(Key: Variant): string;
var
  Index: Integer;
begin
  case KeyKind(Key, Index) of
    kkIndex: Result := GetAttributeByIndex(Index);
    kkName: Result := GetAttributeByName(VarToStr(Key));
  else
    Result := '';
  end;
end;

procedure TvekXMLNode2.SetAttribute(Key: Variant; const Value: string);
var
  Index: Integer;
begin
  case KeyKind(Key, Index) of
    kkIndex: SetAttributeByIndex(Index, Value);
    kkName: SetAttributeByName(VarToStr(Key), Value);
  end;
end;

function TvekXMLNode2.findChildByName(const AName: string; Recursive: Boolean): TvekXMLNode2;
var
  Node, Next: TvekXMLNode2;
begin
  Result := nil;
  if not Recursive then
  begin
    Node := FirstChild;
    while Node <> nil do
    begin
      if Node.FName = AName then
      begin
        Result := Node;
        Exit;
      end;
      Node := Node.NextSibling;
    end;
    Exit;
  end;
  { Depth first in document order, walking the tree without a stack: down to the first child,
    else on to the next sibling of the node or of its nearest ancestor below Self. }
  Node := FirstChild;
  while Node <> nil do
  begin
    if Node.FName = AName then
    begin
      Result := Node;
      Exit;
    end;
    Next := Node.FirstChild;
    if Next = nil then
    begin
      while (Node <> Self) and (Node.NextSibling = nil) do
        Node := Node.FParentNode;
      if Node <> Self then
        Next := Node.NextSibling;
    end;
    Node := Next;
  end;
end;

function TvekXMLNode2.FirstChild: TvekXMLNode2;
begin
  if FchildNodes.Count > 0 then
    Result := TvekXMLNode2(FchildNodes[0])
  else
    Result := nil;
end;

function TvekXMLNode2.NextSibling: TvekXMLNode2;
begin
  Result := nil;
  if (FParentNode <> nil) and (FIndex + 1 < FParentNode.FchildNodes.Count) then
    Result := TvekXMLNode2(FParentNode.FchildNodes[FIndex + 1]);
end;

function TvekXMLNode2.addChildByName(const AName: string): TvekXMLNode2;
begin
  Result := TvekXMLNode2.Create;
  if Self is TvekXMLParser2 then
    Result.FownerDocument := TvekXMLParser2(Self)
  else
    Result.FownerDocument := FownerDocument;
  Result.SetName(AName);
  AppendChild(Result);
end;

function TvekXMLNode2.namespaceURI: string;
var
  Key: string;
  Node: TvekXMLNode2;
  I: Integer;
begin
  if FNameSpace <> '' then
    Key := 'xmlns:' + FNameSpace
  else
    Key := 'xmlns';
  Node := Self;
  while Node <> nil do
  begin
    I := Node.indexOfAttribute(Key);
    if I >= 0 then
    begin
      Result := TvekXMLAttribute2(Node.Fattributes[I]).value;
      Exit;
    end;
    Node := Node.FParentNode;
  end;
  Result := '';
end;

{ TvekXMLParser2 }

constructor TvekXMLParser2.Create;
begin
  inherited Create;
  Fdeclaration := TvekXMLNode2.Create;
  FBufferIncrement := 65536;
end;

destructor TvekXMLParser2.Destroy;
begin
  Fdeclaration.Free;
  inherited Destroy;
end;

procedure TvekXMLParser2.loadFromFile(const FileName: string);
begin
  FsourceText := readFileText(FileName);
  FlastError := parseDocument;
end;

procedure TvekXMLParser2.loadFromText(const Source: string);
begin
  FsourceText := Source;
  FlastError := parseDocument;
end;

procedure TvekXMLParser2.saveToFile(const FileName: string);
begin
  writeFileText(FileName, xmlText);
end;

function TvekXMLParser2.parseDocument: string;
var
  P, Q, Start: Integer;
begin
  ClearNode;
  Fdeclaration.Fattributes.Clear;
  FparsePosition := 1;
  P := Pos('<', FsourceText);
  { The declaration is "<?xml" followed by white space or "?>"; "<?xml-stylesheet" is not. }
  if (P > 0) and (StartsAt(FsourceText, '<?xml', P))
    and ((P + 5 <= Length(FsourceText)) and IsXMLSpace(FsourceText[P + 5])
         or (StartsAt(FsourceText, '?>', P + 5))) then
  begin
    Q := PosEx('?>', FsourceText, P);
    if Q = 0 then
    begin
      Result := 'Missing ?> in xml declaration.';
      Exit;
    end;
    FparsePosition := Q + 2;
    { Not caught: a bad pseudo-attribute reaches the caller of loadFromFile. }
    parseAttributes(Fdeclaration, Trim(Copy(FsourceText, P + 6, Q - (P + 6))));
  end;
  try
    parseElements;
    Result := '';
  except
    on E: Exception do
    begin
      if FparsePosition < 21 then
        Start := 1
      else
        Start := FparsePosition - 20;
      Result := E.Message + ' near ' + Copy(FsourceText, Start, 50) + CRLF
        + 'Error position=' + IntToStr(FparsePosition);
    end;
  end;
end;

{ Skips a document type declaration that starts at Start ("<!DOCTYPE"): up to the first ">"
  that stands outside quotes and outside the internal subset in brackets. Comments, processing
  instructions and quoted text inside the subset may hold ">" and "]". }
procedure TvekXMLParser2.skipDoctype(Start: Integer);
var
  I, Len, Q: Integer;
  InSubset: Boolean;
  C: Char;
begin
  Len := Length(FsourceText);
  I := Start + 9;
  InSubset := False;
  while I <= Len do
  begin
    C := FsourceText[I];
    if (C = '"') or (C = '''') then
    begin
      Q := PosEx(C, FsourceText, I + 1);
      if Q = 0 then
        Break;
      I := Q + 1;
      Continue;
    end;
    if InSubset and (C = '<') and (StartsAt(FsourceText, '<!--', I)) then
    begin
      Q := PosEx('-->', FsourceText, I + 4);
      if Q = 0 then
        Break;
      I := Q + 3;
      Continue;
    end;
    if InSubset and (C = '<') and (StartsAt(FsourceText, '<?', I)) then
    begin
      Q := PosEx('?>', FsourceText, I + 2);
      if Q = 0 then
        Break;
      I := Q + 2;
      Continue;
    end;
    if C = '[' then
      InSubset := True
    else if C = ']' then
      InSubset := False
    else if (C = '>') and not InSubset then
    begin
      FparsePosition := I;
      Exit;
    end;
    Inc(I);
  end;
  raise EXMLParseError.Create('Missing >');
end;

procedure TvekXMLParser2.nextTag(out Inner: string; out TagEnd: Integer);
var
  P, Q, I, Len: Integer;
  C, Last: Char;
begin
  Len := Length(FsourceText);
  while True do
  begin
    P := PosEx('<', FsourceText, FparsePosition);
    if P = 0 then
    begin
      FparsePosition := 0;
      raise EXMLParseError.Create('Missing <');
    end;
    FparsePosition := P;
    if StartsAt(FsourceText, '<!--', P) then
    begin
      { The comment ends at the first "->" (so "<!-->" is a whole comment). }
      Q := PosEx('->', FsourceText, P);
      if Q = 0 then
        raise EXMLParseError.Create('Missing ->');
      FparsePosition := Q + 1;
      Continue;
    end;
    if StartsAt(FsourceText, '<![CDATA[', P) then
    begin
      { A CDATA section that is not the first markup after a start tag: skipped. }
      FparsePosition := P + 9;
      Q := PosEx(']]>', FsourceText, FparsePosition);
      if Q = 0 then
        raise EXMLParseError.Create('Expected ]]> when parsing CDATA section');
      FparsePosition := Q + 3;
      Continue;
    end;
    if StartsAt(FsourceText, '<?', P) then
    begin
      { A processing instruction (other than the leading declaration): skipped. }
      Q := PosEx('?>', FsourceText, P + 2);
      if Q = 0 then
        raise EXMLParseError.Create('Missing ?>');
      FparsePosition := Q + 2;
      Continue;
    end;
    if StartsAt(FsourceText, '<!DOCTYPE', P) then
    begin
      skipDoctype(P);
      Continue;
    end;
    { A tag: up to the first ">" that is not inside a quoted attribute value. A value is
      quoted when its quote follows "=" (white space between them allowed). }
    I := P + 1;
    TagEnd := 0;
    Last := #0;
    while I <= Len do
    begin
      C := FsourceText[I];
      if C = '>' then
      begin
        TagEnd := I;
        Break;
      end;
      if ((C = '"') or (C = '''')) and (Last = '=') then
      begin
        Q := PosEx(C, FsourceText, I + 1);
        if Q = 0 then
        begin
          { A value whose quote is never closed: the first ">" of the tag counts, and the
            attribute step reports the missing quote. }
          TagEnd := PosEx('>', FsourceText, P + 1);
          Break;
        end;
        I := Q;
      end;
      if not IsXMLSpace(C) then
        Last := C;
      Inc(I);
    end;
    if TagEnd = 0 then
      raise EXMLParseError.Create('Missing >');
    Inner := Copy(FsourceText, P + 1, TagEnd - P - 1);
    Exit;
  end;
end;

procedure TvekXMLParser2.parseElements;
var
  Inner, ElementName, AttrText: string;
  TagEnd, I, Split: Integer;
  Current, Node: TvekXMLNode2;
  EmptyTag: Boolean;
begin
  Current := nil;
  repeat
    nextTag(Inner, TagEnd);
    if (Inner <> '') and (Inner[1] = '/') then
    begin
      FparsePosition := TagEnd + 1;
      if Current = nil then
        raise EXMLParseError.Create('End tag without a start tag');
      Current := Current.FParentNode;
    end
    else
    begin
      FparsePosition := TagEnd + 1;
      EmptyTag := (Inner <> '') and (Inner[Length(Inner)] = '/');
      if EmptyTag then
        Inner := Trim(Copy(Inner, 1, Length(Inner) - 1));
      { The name ends at the first blank, tab or line break. }
      Split := 0;
      for I := 1 to Length(Inner) do
        if IsXMLSpace(Inner[I]) then
        begin
          Split := I;
          Break;
        end;
      if Split > 0 then
      begin
        ElementName := Copy(Inner, 1, Split - 1);
        AttrText := Trim(Copy(Inner, Split + 1, MaxInt));
      end
      else
      begin
        ElementName := Inner;
        AttrText := '';
      end;
      if Current = nil then
        Node := Self
      else
      begin
        Node := TvekXMLNode2.Create;
        Node.FownerDocument := Self;
        Current.AppendChild(Node);
      end;
      Node.SetName(ElementName);
      if AttrText <> '' then
        parseAttributes(Node, AttrText);
      if not EmptyTag then
      begin
        parseText(Node);
        Current := Node;
      end;
    end;
  until Current = nil;
end;

procedure TvekXMLParser2.parseAttributes(Node: TvekXMLNode2; const AttrText: string);
var
  S: string;
  I, Eq, J, Q, Len: Integer;
  Delim: Char;
begin
  S := Trim(AttrText);
  Len := Length(S);
  I := 1;
  while I <= Len do
  begin
    Eq := PosEx('=', S, I);
    if Eq = 0 then
      raise EXMLParseError.Create('missing = when parsing attributes');
    { White space may stand between "=" and the opening quote. }
    J := Eq + 1;
    while (J <= Len) and IsXMLSpace(S[J]) do
      Inc(J);
    if (J > Len) or ((S[J] <> '"') and (S[J] <> '''')) then
      raise EXMLParseError.Create('missing value delimiter when parsing attributes');
    Delim := S[J];
    Q := PosEx(Delim, S, J + 1);
    if Q = 0 then
      raise EXMLParseError.Create('Expected closing ' + Delim + ' when parsing attributes');
    Node.SetAttributeByName(Trim(Copy(S, I, Eq - I)), Copy(S, J + 1, Q - J - 1));
    I := Q + 1;
  end;
end;

procedure TvekXMLParser2.parseText(Node: TvekXMLNode2);
var
  P, Q: Integer;
begin
  P := PosEx('<', FsourceText, FparsePosition);
  if P = 0 then
    raise EXMLParseError.Create('Expected < when parsing text');
  if StartsAt(FsourceText, '<![CDATA[', P) then
  begin
    FparsePosition := P + 9;
    Q := PosEx(']]>', FsourceText, FparsePosition);
    if Q = 0 then
      raise EXMLParseError.Create('Expected ]]> when parsing CDATA section');
    Node.SetText(TrimmedCopy(FsourceText, P + 9, Q - 1));
    FparsePosition := Q + 3;
  end
  else
  begin
    Node.SetText(TrimmedCopy(FsourceText, FparsePosition, P - 1));
    FparsePosition := P;
  end;
end;

{ Writer }

procedure TvekXMLParser2.appendText(const Piece: string);
var
  N, Grow: Integer;
begin
  N := Length(Piece);
  if N = 0 then
    Exit;
  if FBufferLength + N > Length(FBuffer) then
  begin
    { Grow by the piece, by at least the increment, and by at least the current size, so that
      a long text is copied a few times in all rather than once per increment. }
    Grow := FBufferIncrement;
    if N > Grow then
      Grow := N;
    if Length(FBuffer) > Grow then
      Grow := Length(FBuffer);
    SetLength(FBuffer, Length(FBuffer) + Grow);
  end;
  Move(Piece[1], FBuffer[FBufferLength + 1], N * SizeOf(Char));
  Inc(FBufferLength, N);
end;

{ Writes the start of an element (indentation, name, attributes); an element without children
  is written whole, one with children up to its text. }
procedure TvekXMLParser2.writeNodeStart(Node: TvekXMLNode2; Depth: Integer);
var
  Attrs: string;
  Attr: TvekXMLAttribute2;
  I: Integer;
begin
  appendText(StringOfChar(' ', 2 * Depth) + '<' + Node.FName);
  if Node.Fattributes.Count > 0 then
  begin
    Attrs := '';
    for I := 0 to Node.Fattributes.Count - 1 do
    begin
      Attr := TvekXMLAttribute2(Node.Fattributes[I]);
      if Pos('''', Attr.value) > 0 then
        Attrs := Attrs + ' ' + Attr.name + '="' + Attr.value + '"'
      else
        Attrs := Attrs + ' ' + Attr.name + '=''' + Attr.value + '''';
    end;
    appendText(Attrs);
  end;
  if Node.FchildNodes.Count = 0 then
  begin
    if Node.FText = '' then
      appendText('/>')
    else if Node.FisCDATA then
      appendText('><![CDATA[' + Node.FText + ']]></' + Node.FName + '>')
    else
      appendText('>' + Node.FText + '</' + Node.FName + '>');
  end
  else if Node.FisCDATA then
    appendText('><![CDATA[' + Node.FText + ']]>')
  else
    appendText('>' + Node.FText);
end;

{ Renders the tree with an explicit stack of open elements instead of recursion. }
function TvekXMLParser2.GetXmlText: string;
var
  Version, Encoding: string;
  Open: TList;
  Next: array of Integer;
  Node, Child: TvekXMLNode2;
  Depth: Integer;
begin
  FBuffer := '';
  SetLength(FBuffer, 65536);
  FBufferLength := 0;
  Version := Fdeclaration.GetAttributeByName('version');
  if Version = '' then
    Version := '1.0';
  Encoding := Fdeclaration.GetAttributeByName('encoding');
  if Encoding = '' then
    Encoding := 'ISO-8859-1';
  appendText('<?xml version=''' + Version + ''' encoding=''' + Encoding + ''' ?>' + CRLF);
  writeNodeStart(Self, 0);
  if FchildNodes.Count > 0 then
  begin
    Open := TList.Create;
    try
      Open.Add(Self);
      SetLength(Next, 16);
      Next[0] := 0;
      while Open.Count > 0 do
      begin
        Depth := Open.Count - 1;
        Node := TvekXMLNode2(Open[Depth]);
        if Next[Depth] < Node.FchildNodes.Count then
        begin
          Child := TvekXMLNode2(Node.FchildNodes[Next[Depth]]);
          Inc(Next[Depth]);
          appendText(CRLF);
          writeNodeStart(Child, Depth + 1);
          if Child.FchildNodes.Count > 0 then
          begin
            Open.Add(Child);
            if Length(Next) <= Open.Count then
              SetLength(Next, 2 * Open.Count);
            Next[Open.Count - 1] := 0;
          end;
        end
        else
        begin
          appendText(CRLF + StringOfChar(' ', 2 * Depth) + '</' + Node.FName + '>');
          Open.Delete(Depth);
        end;
      end;
    finally
      Open.Free;
    end;
  end;
  Result := Copy(FBuffer, 1, FBufferLength);
  FBuffer := '';
  FBufferLength := 0;
end;

end.
