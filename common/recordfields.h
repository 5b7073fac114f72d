// Named accessors for the fields of a fixed-layout record (the information file,
// the settings images). Each macro, used inside a record that has `bytes` and the
// raw accessors I16/SetI16, I32/SetI32 and Text/SetText, declares a getter and a
// setter for the field at byte offset `off`.
#pragma once

#include <cstdint>
#include <string>

#define QV_I16_FIELD(name, setter, off)       \
    int16_t name() const { return I16(off); } \
    void setter(int v) { SetI16(off, v); }
#define QV_I32_FIELD(name, setter, off)       \
    int32_t name() const { return I32(off); } \
    void setter(int32_t v) { SetI32(off, v); }
#define QV_U32_FIELD(name, setter, off)                               \
    uint32_t name() const { return static_cast<uint32_t>(I32(off)); } \
    void setter(uint32_t v) { SetI32(off, v); }
#define QV_CH_FIELD(name, setter, off)                          \
    char name() const { return static_cast<char>(bytes[off]); } \
    void setter(char c) { bytes[off] = static_cast<uint8_t>(c); }
#define QV_TEXT_FIELD(name, setter, off, width)           \
    std::string name() const { return Text(off, width); } \
    void setter(const std::string& t) { SetText(off, width, t); }
