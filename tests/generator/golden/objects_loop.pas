    if (sn = snorder_address)
      and (taddress._nsURI_ = thisURI) then
      Faddress := taddress.Create(xn)
    else if (sn = snorder_line)
      and (tline._nsURI_ = thisURI) then
    begin
      aline := tline.Create(xn);
      Fline.AddObject('?', aline);
    end
    else;
