// A job that tessalin signs, for the engine's and the window's signing tests: SMITH.WRK
// with a .ES line, the reporter's information file, esign.atf with a signer (and no
// encryption) and esign.cfg naming a certificate protected by "cert-pw".
#pragma once

#include <string>
#include <vector>

#include "common/infofile.h"
#include "pdf/finishing.h"
#include "tests/condensed/condensed_testing.h"
#include "tests/support/finishing_support.h"
#include "tests/support/testsupport.h"

namespace ctest {

// False when a part of the job could not be written.
inline bool WriteSignedJob(qvtest::TempDir& dir) {
    qv::InfoRecord info;
    qv::InitInfoRecord(info);
    dir.Write("RJONES.INF", std::string(reinterpret_cast<const char*>(info.bytes.data()), info.bytes.size()));
    std::vector<std::string> lines = NumberedPages(2);
    lines.push_back(".ES 0,20,3");
    dir.Write("SMITH.WRK", MakeTranscript(lines));
    qv::EsignSettings esign;
    EXPECT_FALSE(esign.Load(dir / "none.atf"));
    esign.setSignerName("Pat Reporter");
    esign.setEncryptOnlyWithPassword(1);  // encrypt only with a password; there is none
    return esign.Save(dir / "esign.atf") == 423 &&
           fintest::MakeCertificate(dir / "cert.p12", "Pat Reporter", "cert-pw") &&
           qv::WriteCertificateSetting(dir.path(), "cert.p12");
}

}  // namespace ctest
