{ Loads a file with the Pascal document class and writes its rendering to standard output,
  byte for byte, and lastError to standard error (exit code 4 then), as `tarvelo-cli xml` does. }
program render;

{$MODE DELPHI}{$H+}

uses
  SysUtils, Classes, VekXMLParser2;

var
  Doc: TvekXMLParser2;
  Text: string;
  Output: THandleStream;
begin
  Doc := TvekXMLParser2.Create;
  try
    try
      Doc.loadFromFile(ParamStr(1));
      Text := Doc.xmlText;
    except
      on E: Exception do
      begin
        WriteLn(ErrOutput, E.Message);
        Halt(3);
      end;
    end;
    Output := THandleStream.Create(StdOutputHandle);
    try
      if Text <> '' then
        Output.WriteBuffer(Text[1], Length(Text));
    finally
      Output.Free;
    end;
    if Doc.lastError <> '' then
    begin
      WriteLn(ErrOutput, Doc.lastError);
      ExitCode := 4;
    end;
  finally
    Doc.Free;
  end;
end.
