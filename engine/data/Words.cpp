/*
 * Cuts a line into words without copying, hopping from the first character that is no separator to
 * the next one that is.
 */
#include "engine/data/Words.h"

#include <algorithm>

namespace engine {

std::vector<std::string_view> SplitWords(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        i = line.find_first_not_of(separators, i);
        if (i == std::string_view::npos) break;
        // A last word that reaches the line's end finds npos, which min turns into the line's
        // length.
        const std::size_t end = std::min(line.find_first_of(separators, i), line.size());
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

}  // namespace engine
