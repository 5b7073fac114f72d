// Reading a finished PDF back with the independent tools (qpdf's JSON, poppler's
// pdfinfo): its named destinations and the link annotations of each page.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/json.h"
#include "tests/support/testsupport.h"

namespace pdfread {

// Runs a tool found on PATH; its standard output in `out`. Returns the exit code.
int Tool(const qvtest::TempDir& dir, const std::vector<std::string>& args, std::string& out);

// qpdf's JSON (version 2) of `key` ("pages", "outlines", "qpdf"...).
qv::JsonValue QpdfJson(const qvtest::TempDir& dir, const std::string& pdf, const std::string& key,
                       const std::string& password = "");

// Named destinations as poppler lists them: name -> page.
std::map<std::string, int> Destinations(const qvtest::TempDir& dir, const std::string& pdf,
                                        const std::string& password = "");

struct Link {
    std::string dest;  // the named destination, or the URI of a URI link
    double left, bottom, right, top;
};

// The link annotations of each page, in page order.
std::vector<std::vector<Link>> Links(const qvtest::TempDir& dir, const std::string& pdf,
                                     const std::string& password = "");

}  // namespace pdfread
