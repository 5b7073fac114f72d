// Pieces of the digital signature that tests and qvtool reach directly. The
// operation itself, SignPdf, is declared in render/finishing.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// A text string for a PDF dictionary from code page 1252: unchanged when it is
// plain ASCII, otherwise UTF-16BE with its byte-order mark.
std::string PdfTextString(const std::string& cp1252);

// Width of a 1252 text in the standard Helvetica face, in thousandths of the size.
int HelveticaWidth(const std::string& cp1252);

// The visible signature: a form content stream for a box of `width` x `height`
// points. With `pictureWidth` > 0 the picture /Im1 scaled into the box keeping its
// shape; otherwise the name and the detail lines (1252) in Helvetica (resource /F1):
// in a wide box the name large on the left and the details on the right, else all
// stacked. Empty lines take no room.
std::string SignatureAppearance(double width, double height, const std::string& name,
                                const std::vector<std::string>& details, int pictureWidth, int pictureHeight);

// The offset just after the last "startxref" keyword's number, and that number:
// the position of the file's last cross-reference section. False when missing.
bool FindStartXref(const std::string& pdf, int64_t& xrefOffset);

}  // namespace qv
