// The incremental update that carries a signature: the objects appended to the file
// (the signature dictionary with room for the signature, the field and its widget on
// the signed page, the appearance, the page's annotations and the form, re-encrypted
// with the file's key when the file is encrypted), then a cross-reference section of
// the kind the file's last one is and the trailer, with the byte ranges the signature
// covers filled in. The earlier bytes of the file are never changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "common/ui.h"
#include "pdf/pdfsign.h"
#include "pdf/signappearance.h"
#include "pdf/signcredentials.h"

namespace qv {

// The bytes appended to the file and where each object of them starts.
struct SignatureUpdate {
    std::string bytes;                              // what is appended to the file
    std::map<int, std::pair<int, size_t>> offsets;  // object -> (generation, offset in `bytes`)

    void Add(int num, int gen, const std::string& body);
};

// What the steps of one signature share. The file is read once into `file`, its one
// copy in memory: qpdf parses it in place, the digest reads it in place, and it is
// written out again from there.
struct Signing {
    Signing(const SignatureRequest& r, UserInterface& u);

    const SignatureRequest& request;
    UserInterface& ui;
    const std::string path;
    std::string file;          // the PDF as read
    int64_t previousXref = 0;  // its last cross-reference section
    bool xrefTable = false;    // that section is a table ("xref"), not a stream
    SignaturePicture picture;
    bool withPicture = false;
    std::time_t now = 0;
    // What is appended: it begins with a line end when the file does not end with one.
    SignatureUpdate update;
    size_t byteRangeAt = 0;        // in update.bytes: the '[' of /ByteRange
    size_t contentsAt = 0;         // in update.bytes: the '<' of /Contents
    size_t contentsHexLength = 0;  // the hexadecimal digits reserved for the signature
    int xrefObject = 0;            // a cross-reference stream's object number
    std::string trailerEntries;    // of the update's trailer

    int64_t fileSize() const { return static_cast<int64_t>(file.size()); }
    void TellDamaged() const;
};

// Reads the file and finds its last cross-reference section; the update adds one of
// the same kind. False (the user told) when it cannot be read or is damaged.
[[nodiscard]] bool ReadForSigning(Signing& s);

// Parses the file in place (only the objects on the way to the signed page are read)
// and builds the update's objects; a trial signature with `credentials` sizes the room
// left for the signature. False (the user told) on failure.
[[nodiscard]] bool BuildSignatureUpdate(Signing& s, const SigningCredentials& credentials);

// The update's cross-reference section (a table or a stream, as the file's last one)
// and trailer, with the byte ranges filled in: everything but the signature's
// hexadecimal string. False (the user told) when they do not fit their room.
[[nodiscard]] bool CloseSignatureUpdate(Signing& s);

}  // namespace qv
