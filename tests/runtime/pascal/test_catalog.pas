{ The unit generated from fixtures/catalog.xsd loads fixtures/catalog.xml with a value in every
  field, saves it and reads the saved text back; every value must survive.
  Arguments: the instance document, the file to save into. }
program test_catalog;

{$MODE DELPHI}{$H+}

uses
  SysUtils, DateUtils, Math, rtcheck, VekXMLParser2, uXMLTools, ucatalog;

function Stamp(Y, Mo, D, H, Mi, S, MS: Word): TDateTime;
begin
  Result := EncodeDateTime(Y, Mo, D, H, Mi, S, MS);
end;

procedure CheckFirstProduct(P: tproduct; const When: string);
begin
  CheckEq(P.sku, 'A-1', When + ': sku');
  CheckEq(P.qty, 7, When + ': qty');
  CheckEq(P.big, 9000000000000000000, When + ': big');
  CheckFloat(P.ratio, 0.1, When + ': ratio');
  Check(P.active, When + ': active');
  CheckFloat(P.since, EncodeDate(2024, 2, 29), When + ': since');
  CheckFloat(P.at, EncodeTime(8, 30, 0, 125), When + ': at');
  CheckFloat(P.stamp, Stamp(1999, 12, 31, 23, 59, 59, 0), When + ': stamp');
  CheckEq(P.key, '6f9619ff-8b86-d011-b42d-00c04fc964ff', When + ': key');
  CheckEq(P.color, 'dark-red', When + ': color');
  CheckEq(P.name, 'Lamp', When + ': name');
  CheckFloat(P.price, 19.99, When + ': price');
  CheckFloat(P.weight, 0.0015, When + ': weight');
  CheckFloat(P.cost, -4.25, When + ': cost');
  CheckEq(P.stock, -12, When + ': stock');
  CheckEq(P.rank, 2147483647, When + ': rank');
  Check(P.available, When + ': available');
  CheckFloat(P.released, EncodeDate(1850, 7, 4), When + ': released');
  CheckFloat(P.opens, EncodeTime(23, 59, 59, 999), When + ': opens');
  CheckFloat(P.updated, Stamp(2024, 2, 29, 13, 5, 9, 250), When + ': updated');
  CheckEq(P.level, 255, When + ': level');
  CheckEq(P.serial, 18000000000, When + ': serial');
  CheckEq(P.code, 'p1', When + ': code');
  CheckEq(P.related, 'p2 p3', When + ': related');
  CheckEq(P.keywords, 'light desk', When + ': keywords');
  CheckEq(P.guid, '{6F9619FF-8B86-D011-B42D-00C04FC964FF}', When + ': guid');
  CheckEq(P.warranty, 365, When + ': warranty');
  CheckEq(P.size, 'M', When + ': size');
  CheckEq(P.rating.CommaText, '4.5,INF', When + ': rating');
  CheckEq(csize_M + ccolor_darkred, 'Mdark-red', 'enumeration constants');
end;

procedure CheckSecondProduct(P: tproduct; const When: string);
begin
  { Present values, and the defaults of everything the instance leaves out. }
  CheckEq(P.sku, 'B-2', When + ': sku');
  CheckEq(P.qty, 0, When + ': qty');
  Check(not P.active, When + ': active');
  CheckEq(P.name, 'It''s a "chair"', When + ': name');
  CheckEq(P.color, '', When + ': color');
  CheckFloat(P.price, 0, When + ': price');
  CheckFloat(P.released, 0, When + ': released');
  CheckEq(P.rating.Count, 0, When + ': rating');
end;

procedure CheckCatalog(C: tcatalog; const When: string);
var
  R: treview;
begin
  CheckEq(C._NameSpaceAlias, 'cat', When + ': alias');
  CheckEq(C.version, '2.1', When + ': version');
  CheckEq(C.title, 'Spring &amp; Summer', When + ': title');
  Check(Assigned(C.owner), When + ': owner');
  if Assigned(C.owner) then
  begin
    CheckEq(C.owner.fullName, 'Ada Lovelace', When + ': owner name');
    Check(Assigned(C.owner.address), When + ': address');
    if Assigned(C.owner.address) then
    begin
      CheckEq(C.owner.address.street, '12 St James''s Square', When + ': street');
      CheckEq(C.owner.address.city, 'London', When + ': city');
      CheckEq(C.owner.address.country, 'UK', When + ': country');
    end;
  end;
  CheckEq(C.tag.Count, 3, When + ': tags');
  if C.tag.Count = 3 then
    CheckEq(C.tag[0] + '|' + C.tag[1] + '|' + C.tag[2], 'new|sale|<b>bold</b>', When + ': tags');
  CheckEq(C.product.Count, 2, When + ': products');
  if C.product.Count = 2 then
  begin
    CheckFirstProduct(tproduct(C.product.Objects[0]), When + ' product 1');
    CheckSecondProduct(tproduct(C.product.Objects[1]), When + ' product 2');
  end;
  CheckEq(C.review.Count, 2, When + ': reviews');
  if C.review.Count = 2 then
  begin
    R := treview(C.review.Objects[1]);
    CheckEq(R.author + ' ' + IntToStr(R.stars), 'Alan 4', When + ': second review');
  end;
  CheckEq(C.note, 'Prices include tax', When + ': note');
end;

var
  Source, Saved, Again, SavedAgain: TvekXMLParser2;
  First, Second: tcatalog;
begin
  Source := TvekXMLParser2.Create;
  Saved := TvekXMLParser2.Create;
  Again := TvekXMLParser2.Create;
  SavedAgain := TvekXMLParser2.Create;
  try
    Source.loadFromFile(ParamStr(1));
    CheckEq(Source.lastError, '', 'instance loads');
    First := tcatalog.Create(Source);
    CheckCatalog(First, 'loaded');
    First.Save(Saved);
    Saved.saveToFile(ParamStr(2));
    First.Free;

    Again.loadFromFile(ParamStr(2));
    CheckEq(Again.lastError, '', 'saved text loads');
    CheckEq(Again.xmlText, Saved.xmlText, 'saved text reads back as written');
    Second := tcatalog.Create(Again);
    CheckCatalog(Second, 'reloaded');
    { Saving what was read back gives the same text: nothing drifts. }
    Second.Save(SavedAgain);
    CheckEq(SavedAgain.xmlText, Saved.xmlText, 'second save equals the first');
    Second.Free;
  finally
    Source.Free;
    Saved.Free;
    Again.Free;
    SavedAgain.Free;
  end;
  Finish('test_catalog');
end.
