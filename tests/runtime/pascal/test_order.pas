{ The worked example: the unit generated from examples/order.xsd loads fixtures/order.xml,
  saves it and reads the saved text back without losing anything.
  Arguments: the instance document, the file to save into. }
program test_order;

{$MODE DELPHI}{$H+}

uses
  SysUtils, rtcheck, VekXMLParser2, uorder;

procedure CheckOrder(O: torder; const When: string);
begin
  CheckEq(O._NameSpaceAlias, 'ord', When + ': alias');
  CheckEq(O.id, 42, When + ': id');
  CheckEq(O.item.Count, 4, When + ': item count');
  if O.item.Count = 4 then
  begin
    CheckEq(O.item[0], 'first', When + ': item 0');
    CheckEq(O.item[1], 'second &amp; more', When + ': item 1');
    CheckEq(O.item[2], '', When + ': item 2');
    CheckEq(O.item[3], '<b>third</b>', When + ': item 3');
  end;
end;

var
  Source, Saved, Again: TvekXMLParser2;
  First, Second: torder;
begin
  Source := TvekXMLParser2.Create;
  Saved := TvekXMLParser2.Create;
  Again := TvekXMLParser2.Create;
  try
    Source.loadFromFile(ParamStr(1));
    CheckEq(Source.lastError, '', 'instance loads');
    First := torder.Create(Source);
    CheckOrder(First, 'loaded');
    First.Save(Saved);
    Saved.saveToFile(ParamStr(2));
    First.Free;

    Again.loadFromFile(ParamStr(2));
    CheckEq(Again.lastError, '', 'saved text loads');
    CheckEq(Again.xmlText, Saved.xmlText, 'saved text reads back as written');
    CheckEq(Again.attribute['xmlns:ord'], 'urn:orders', 'namespace declared on the root');
    Second := torder.Create(Again);
    CheckOrder(Second, 'reloaded');
    Second.Free;

    { An order made in code, not loaded, takes the schema's prefix. }
    First := torder.Create;
    First.id := 7;
    First.item.Add('x');
    Saved.Free;
    Saved := TvekXMLParser2.Create;
    First.Save(Saved);
    CheckEq(Saved.xmlText, '<?xml version=''1.0'' encoding=''ISO-8859-1'' ?>'#13#10
      + '<ord:order xmlns:ord=''urn:orders'' id=''7''>'#13#10'  <ord:item>x</ord:item>'#13#10
      + '</ord:order>', 'a new order saved');
    First.Free;
  finally
    Source.Free;
    Saved.Free;
    Again.Free;
  end;
  Finish('test_order');
end.
