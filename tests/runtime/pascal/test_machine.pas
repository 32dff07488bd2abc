{ Two units, one importing the other: the unit generated from fixtures/machine.xsd holds a list
  of objects of the unit generated from fixtures/parts.xsd (a reference into another
  namespace), a class without properties and a class with attributes only.
  Arguments: the instance document, the file to save into. }
program test_machine;

{$MODE DELPHI}{$H+}

uses
  SysUtils, rtcheck, VekXMLParser2, uparts, umachine;

procedure CheckMachine(M: tmachine; const When: string);
var
  P: tpart;
begin
  CheckEq(M.model, 'MX-5', When + ': model');
  CheckEq(M.part.Count, 2, When + ': parts');
  if M.part.Count = 2 then
  begin
    P := tpart(M.part.Objects[1]);
    CheckEq(P._NameSpaceAlias, 'p', When + ': alias of a part');
    CheckEq(P.caption, 'belt', When + ': caption');
    CheckFloat(P.weight, 0.5, When + ': weight');
  end;
  Check(Assigned(M.empty), When + ': empty object');
  Check(Assigned(M.meta), When + ': meta');
  if Assigned(M.meta) then
  begin
    CheckEq(M.meta.origin, 'Turin', When + ': origin');
    CheckFloat(M.meta.built, EncodeDate(2020, 1, 2), When + ': built');
  end;
end;

var
  Source, Saved, Again: TvekXMLParser2;
  First, Second: tmachine;
begin
  Source := TvekXMLParser2.Create;
  Saved := TvekXMLParser2.Create;
  Again := TvekXMLParser2.Create;
  try
    Source.loadFromFile(ParamStr(1));
    CheckEq(Source.lastError, '', 'instance loads');
    First := tmachine.Create(Source);
    CheckMachine(First, 'loaded');
    First.Save(Saved);
    Saved.saveToFile(ParamStr(2));
    First.Free;

    Again.loadFromFile(ParamStr(2));
    CheckEq(Again.lastError, '', 'saved text loads');
    CheckEq(Again.attribute['xmlns:m'] + ' ' + Again.attribute['xmlns:p'],
      'urn:example:machine urn:example:parts', 'both namespaces declared on the root');
    Second := tmachine.Create(Again);
    CheckMachine(Second, 'reloaded');
    Second.Free;
  finally
    Source.Free;
    Saved.Free;
    Again.Free;
  end;
  Finish('test_machine');
end.
