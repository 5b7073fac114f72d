// Owning handles for the fontconfig objects font lookups create: a handle destroys
// what it holds when it goes out of scope, on every return path.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>

namespace qv {

struct FontconfigDestroyer {
    void operator()(FcConfig* p) const noexcept { FcConfigDestroy(p); }
    void operator()(FcPattern* p) const noexcept { FcPatternDestroy(p); }
    void operator()(FcObjectSet* p) const noexcept { FcObjectSetDestroy(p); }
    void operator()(FcFontSet* p) const noexcept { FcFontSetDestroy(p); }
};
using FcConfigHandle = std::unique_ptr<FcConfig, FontconfigDestroyer>;
using FcPatternHandle = std::unique_ptr<FcPattern, FontconfigDestroyer>;
using FcObjectSetHandle = std::unique_ptr<FcObjectSet, FontconfigDestroyer>;
using FcFontSetHandle = std::unique_ptr<FcFontSet, FontconfigDestroyer>;

}  // namespace qv
