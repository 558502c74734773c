#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ReadingDisplay.h"

// A byte-by-byte reading of the line-break rules, kept apart from the core's own code so that
// the fuzzers compare two ways of getting the same answer.
namespace model {

inline std::string CutAtNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

inline std::string Normalise(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The append rule: a break after the block when the text stood at a line start, else before it.
inline void Append(std::string& text, std::string_view block) {
    const std::size_t n = text.size();
    const bool atLineStart = n == 0 || (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n');
    if (atLineStart) {
        text.append(block).append("\r\n");
    } else {
        text.append("\r\n").append(block);
    }
}

// What the reading area holds, counted byte by byte: the bytes and CR LF breaks of the text,
// which grow with each block, against the capacities.
struct TModelText {
    std::size_t bytes = 0;
    std::size_t breaks = 0;
};

inline TModelText Measure(std::string_view text) {
    TModelText measured{text.size(), 0};
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        measured.breaks += text[i] == '\r' && text[i + 1] == '\n';
    }
    return measured;
}

inline bool IsMark(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == 0xD1 || (0xD4 <= byte && byte <= 0xDA) || (0xE7 <= byte && byte <= 0xEE);
}

// Whether joining a normalised block to a text so measured passes a capacity: the bytes and
// breaks of both with the break that joins them, or the block's longest line or mark run.
inline bool PassesCapacity(TModelText text, std::string_view block) {
    const TModelText added = Measure(block);
    if (text.bytes + added.bytes + 2 > tolvenqui::kReadingCapacity ||
        text.breaks + added.breaks + 1 > tolvenqui::kReadingLineCapacity) {
        return true;
    }
    std::size_t line = 0;
    std::size_t marks = 0;
    for (const char c : block) {
        const bool lineEnds = c == '\r' || c == '\n';
        line = lineEnds ? 0 : line + 1;
        marks = !lineEnds && IsMark(c) ? marks + 1 : 0;
        if (line > tolvenqui::kReadingLineLength || marks > tolvenqui::kReadingMarkRun) {
            return true;
        }
    }
    return false;
}

}  // namespace model

// Aborts, so that libFuzzer keeps the input, when a property does not hold.
inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", property);
        std::abort();
    }
}

// Every CR is followed by LF and every LF follows a CR.
[[nodiscard]] inline bool HasNoLoneBreak(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            return false;
        }
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            return false;
        }
    }
    return true;
}

// The text with every CR and LF taken out: what normalising must leave exactly as it was.
[[nodiscard]] inline std::string WithoutBreaks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            out += c;
        }
    }
    return out;
}
