// makesample DIRECTORY: writes the sample job (qvtool/samplejob.h) into DIRECTORY for
// the tests and the build tree's walkthroughs; the installed suite has
// `qvtool sample DIRECTORY`. Without sox's recording it fails: the tests need it.
#include <cstdio>
#include <cstring>
#include <string>

#include "qvtool/samplejob.h"

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf(
            "Usage: makesample DIRECTORY\n\nWrites the sample job (SMITH.WRK, SMITH.NOT, the reporter's files and the\n"
            "recording) into DIRECTORY, replacing files of the same names.\n");
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: makesample DIRECTORY\n");
        return 2;
    }
    std::string error;
    if (qvtool::WriteSampleJob(argv[1], error) != qvtool::SampleOutcome::Complete) {
        std::fprintf(stderr, "makesample: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
