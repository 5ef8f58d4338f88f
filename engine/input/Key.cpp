/*
 * Translates between keys and the lower-case names that stand for them in text. Both directions
 * search the same table, so a name and its key cannot drift apart.
 */
#include "engine/input/Key.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 24> kNames{{
    {Key::None, "none"},     {Key::Space, "space"}, {Key::LeftShift, "leftshift"},
    {Key::Return, "return"}, {Key::Digit1, "1"},    {Key::Digit2, "2"},
    {Key::Digit3, "3"},      {Key::Digit4, "4"},    {Key::P, "p"},
    {Key::R, "r"},           {Key::E, "e"},         {Key::Left, "left"},
    {Key::Right, "right"},   {Key::Up, "up"},       {Key::Down, "down"},
    {Key::B, "b"},           {Key::F, "f"},         {Key::S, "s"},
    {Key::T, "t"},           {Key::V, "v"},         {Key::Y, "y"},
    {Key::Back, "back"},     {Key::H, "h"},         {Key::M, "m"},
}};

}  // namespace

std::string_view KeyName(Key key) {
    for (const auto& [k, name] : kNames)
        if (k == key) return name;
    // A key without a row reads as "none", which KeyFromName turns into Key::None, so it would not
    // survive a round trip.
    return "none";
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name) return k;
    // The match is exact and case-sensitive: "space" is found, "Space" gives nullopt.
    return std::nullopt;
}

}  // namespace engine
