// Owning handles for the cairo objects the drawing device creates: a handle destroys
// what it holds when it goes out of scope, on every return path.
#pragma once

#include <cairo.h>

#include <memory>

namespace qv {

struct CairoDestroyer {
    void operator()(cairo_t* p) const noexcept { cairo_destroy(p); }
    void operator()(cairo_surface_t* p) const noexcept { cairo_surface_destroy(p); }
    void operator()(cairo_font_face_t* p) const noexcept { cairo_font_face_destroy(p); }
    void operator()(cairo_scaled_font_t* p) const noexcept { cairo_scaled_font_destroy(p); }
    void operator()(cairo_font_options_t* p) const noexcept { cairo_font_options_destroy(p); }
};
using CairoHandle = std::unique_ptr<cairo_t, CairoDestroyer>;
using CairoSurfaceHandle = std::unique_ptr<cairo_surface_t, CairoDestroyer>;
using CairoFontFaceHandle = std::unique_ptr<cairo_font_face_t, CairoDestroyer>;

}  // namespace qv
