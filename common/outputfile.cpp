#include "common/outputfile.h"

namespace qv {

bool MayReplaceOutput(const std::string& path, ReadOnlyOutput how, UserInterface& ui, ReadOnlyFile& readOnly) {
    readOnly = ReadOnlyFile::Refuse;
    if (!IsReadOnlyFile(path)) return true;
    switch (how) {
        case ReadOnlyOutput::Replace: readOnly = ReadOnlyFile::Replace; return true;
        case ReadOnlyOutput::Ask:
            if (ui.Ask(kReplaceFileCaption, "The file " + path + " is read-only.\nDo you want to replace it?",
                       Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes)
                return false;
            readOnly = ReadOnlyFile::Replace;
            return true;
        case ReadOnlyOutput::Refuse: break;
    }
    ui.Tell(kReplaceFileCaption,
            "The file " + path + " is read-only and was not replaced.\nGive --replace to replace it.", Icon::Error);
    return false;
}

}  // namespace qv
