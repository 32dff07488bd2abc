  if Assigned(Faddress) then
  begin
    xn := aNode.addChildByName(snorder_address);
    Faddress.Save(xn);
  end;
  // element "line" is tManagedStringlist
  if Assigned(Fline) then
    for i:=0 to Fline.Count - 1 do
    begin
      xn := aNode.addChildByName(nsName(_NameSpaceAlias, snorder_line));
      tline(Fline.Objects[i]).Save(xn);
    end; // for i:=0 to ...
