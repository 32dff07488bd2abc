// Syntax colouring for the text views, line by line: Object Pascal in the Code view, XML in
// the XML view. Only the lines on screen are coloured.
#pragma once

#include <QString>
#include <vector>

#include "app/TextView.h"

namespace tarvelo {

void ColourPascalLine(const QString& line, std::vector<TColourSpan>& spans);
void ColourXmlLine(const QString& line, std::vector<TColourSpan>& spans);

}  // namespace tarvelo
