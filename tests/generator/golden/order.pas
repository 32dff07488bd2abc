unit uorder;

Interface
uses
  Classes,
  VekXMLParser2,
  uXMLTools;

// targetNameSpace: urn:orders
// NameSpacePrefix: ord
// Date of Schema : 02.01.2024 10:20:30
// Translationdate: @TRANSLATIONDATE@

const
  snorder = 'order';
  snorder_item = 'item';
  anorder_id = 'id';

type
  torder = class
  private
    F_NameSpaceAlias: string;
    Fitem: tManagedStringList; // of string(E)
    Fid: integer; // (A)
  public
    constructor Create; overload;
    constructor Create(aRoot:tVekXMLNode2); overload;
    destructor Destroy; override;
    class function _nsURI_:string;
    procedure Save(aNode:tVekXMLNode2);
    property _NameSpaceAlias: string read F_NameSpaceAlias write F_NameSpaceAlias;
    property item: tManagedStringList read Fitem write Fitem; // of string
    property id: integer read Fid write Fid;
  end;

implementation
uses
  SysUtils,
  mylib;

const
  thisNamespaceURI = 'urn:orders';
  defNamespaceAlias = 'ord';

{ torder }

class function torder._nsURI_;
begin
  result := thisNameSpaceURI;
end; // class function _nsURI_

constructor torder.Create;
begin
  _NamespaceAlias := defNamespaceAlias;
  Fitem := tManagedStringlist.Create;
end; // constructor ...

constructor torder.Create(aRoot:tVekXMLNode2);
var
  xn: tVekXMLNode2;
  sn: string;
  i: integer;
  thisURI: string;
begin
  Create;

  F_NameSpaceAlias := aRoot.NameSpace;
  for i:=0 to aRoot.attributecount -1 do
  begin
    sn := NamePart(aRoot.attributeName[i]);
    if sn = anorder_id then
      Fid := StrToIntDef(aRoot.attribute[i], 0);
  end;

  xn := aRoot.FirstChild;
  while Assigned(xn) do
  begin
    sn := NamePart(xn.name);
    thisURI := xn.namespaceURI;
    if (sn = snorder_item) then
    begin
      // list of simple type
      Fitem.Add(xn.text);
    end
    else;
    xn := xn.NextSibling;
  end; // while Assigned(xn) do ...
end; // constructor ...

destructor torder.Destroy;
begin
  Fitem.Free;
  inherited;
end; // destructor ...

procedure torder.Save(aNode:tVekXMLNode2);
var
  xn: tVekXMLNode2;
  i: integer;
begin
  if aNode.name = '' then
    aNode.name := nsName(_NameSpaceAlias, 'order')
  else if pos(colon, aNode.name) = 0 then
    aNode.name := _NameSpaceAlias + colon + aNode.name;

  if _NameSpaceAlias <> '' then
  begin
    xn := aNode;
    while Assigned(xn.ParentNode) do
      xn := xn.ParentNode;
    xn.attribute['xmlns:' + _NameSpaceAlias] := thisNameSpaceURI;
  end;

  aNode.attribute[anorder_id] := IntToStr(Fid);

  // element "item" is tManagedStringlist
  // but of simple elements
  if Assigned(Fitem) then
    for i:=0 to Fitem.Count - 1 do
    begin
      xn := aNode.addChildByName(nsName(_NameSpaceAlias, snorder_item));
      xn.text := Fitem.Strings[i];
    end; // for i:=0 to ...
end; // procedure save

end.
