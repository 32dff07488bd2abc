{ uXMLTools: the list class and the types that units written by Tarvelo declare their fields
  with. }
unit uXMLTools;

{$IFDEF FPC}
  {$MODE DELPHI}
  {$H+}
{$ENDIF}

interface

uses
  Classes;

type
  { A GUID kept as its text, as it stands in the document. }
  sGUID = string;

  { A string list that owns the objects attached to its entries. Clear frees every attached
    object, from the first entry to the last (entries without an object are skipped), then
    empties the list; destroying the list clears it first. Deleting an entry, or replacing the
    object of an entry, frees nothing: the caller keeps that object. }
  tManagedStringList = class(TStringList)
  public
    destructor Destroy; override;
    procedure Clear; override;
  end;

implementation

destructor tManagedStringList.Destroy;
begin
  Clear;
  inherited Destroy;
end;

procedure tManagedStringList.Clear;
var
  I: Integer;
  Obj: TObject;
begin
  for I := 0 to Count - 1 do
  begin
    Obj := Objects[I];
    if Obj <> nil then
    begin
      Objects[I] := nil;
      Obj.Free;
    end;
  end;
  inherited Clear;
end;

end.
