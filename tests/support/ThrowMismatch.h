#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

/// Nothing when `action` throws a `TError` whose what() is `message`; otherwise what it did
/// instead, for a test to report. `TError` must be narrower than std::exception.
template <typename TError, typename TAction>
[[nodiscard]] std::optional<std::string> ThrowMismatch(TAction&& action, std::string_view message) {
    try {
        action();
    } catch (const TError& error) {
        if (error.what() == message) {
            return std::nullopt;
        }
        return "threw \"" + std::string(error.what()) + "\", not \"" + std::string(message) + "\"";
    } catch (const std::exception& error) {
        return "threw another kind of exception: \"" + std::string(error.what()) + "\"";
    } catch (...) {
        return std::string("threw something that is no std::exception");
    }
    return "threw nothing, where \"" + std::string(message) + "\" was expected";
}
