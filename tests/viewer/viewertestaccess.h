// What a test may change behind the notes viewer's back to arrange a state no command
// reaches quickly (a setting, a flag on a record, the outline of a search, a word added
// for the personal dictionary). The windows only read the viewer.
#pragma once

#include "viewer/viewer.h"

struct qv::viewer::NotesViewer::TestAccess {
    static StenoSettings& settings(NotesViewer& v) { return v.settings_; }
    static NoteFile& notes(NotesViewer& v) { return v.session_.notes(); }
    static JobDictionaryState& jobState(NotesViewer& v) { return v.session_.jobState(); }
    static JobDatabase& jobDatabase(NotesViewer& v) { return v.session_.jobDatabase(); }
    static SearchState& search(NotesViewer& v) { return v.search_; }
    static JobAudio& audio(NotesViewer& v) { return v.session_.audio(); }
};
