#include "engine/services/Preferences.h"

#include <limits>
#include <optional>
#include <utility>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// The unsigned test comes first because the JSON library also counts unsigned numbers as integers.
// Read as signed, 18446744073709551615 would wrap to -1 and pass the range check. Fractions, and
// numbers outside 32 bits such as 2147483648, give nothing.
std::optional<std::int32_t> AsInt32(const Json& value) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_integer()) {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < kMin || number > kMax) return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

bool IsStorable(const Json& value) {
    return value.is_string() || AsInt32(value).has_value();
}

}  // namespace

Preferences::Preferences(DataFolder folder, Log& log, std::string fileName)
    : folder_(std::move(folder)), log_(log), fileName_(std::move(fileName)) {
    folder_.RemoveLeftovers(fileName_);
    folder_.RemoveLeftovers(fileName_ + kRejectedSuffix);  // a kill while one was kept aside
    if (Load() == LoadResult::Unreadable) {
        unreadable_ = true;
        log_.Warning("Preferences " + fileName_ +
                     " cannot be read; it is kept as it is and starting with no preferences");
    }
}

Preferences::LoadResult Preferences::Load() {
    platform::FileRead read = folder_.Read(fileName_);
    // A failed read is often passing (an interrupted call, too many open files for a moment).
    for (int pause : {10, 50}) {
        if (read.status != platform::ReadStatus::Failed) break;
        platform::SleepMilliseconds(pause);
        read = folder_.Read(fileName_);
    }
    if (read.status == platform::ReadStatus::Missing) return LoadResult::Loaded;  // first run
    if (read.status == platform::ReadStatus::Failed) return LoadResult::Unreadable;
    // A file that was read but is not wholly ours is kept aside before its place is written.
    if (read.status == platform::ReadStatus::TooLarge) {
        log_.Warning("Preferences " + fileName_ + " is too large; starting with no preferences");
        rejected_ = true;
        return LoadResult::Loaded;
    }
    Json parsed = Json::parse(read.content, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        log_.Warning("Preferences " + fileName_ + " is not a JSON object; starting with no preferences");
        rejected_ = true;
        rejectedContent_ = read.content;
        return LoadResult::Loaded;
    }
    // Every key that reads is kept (bought hooks among them); the others go, with one line.
    Json kept = Json::object();
    // The parsed keys are unique already, so they are appended without a look-up each.
    auto& keptMembers = static_cast<Json::object_t::Container&>(kept.get_ref<Json::object_t&>());
    std::string badKeys;
    int bad = 0;
    for (auto& [key, value] : parsed.get_ref<Json::object_t&>()) {
        if (IsStorable(value)) {
            keptMembers.emplace_back(key, std::move(value));
            continue;
        }
        if (++bad <= 5)
            badKeys +=
                (badKeys.empty() ? "" : ", ") + Json(key).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
    if (bad > 0) {
        if (bad > 5) badKeys += " and " + std::to_string(bad - 5) + " more";
        log_.Warning("Preferences " + fileName_ + " has a value of the wrong kind under " + badKeys +
                     "; left out, the other keys kept");
        rejected_ = true;
        rejectedContent_ = read.content;
    }
    values_ = std::move(kept);
    return LoadResult::Loaded;
}

// While the file is unreadable this sees just the keys set in this run; one that exists only in
// the file counts as missing.
bool Preferences::HasKey(const std::string& key) const {
    return values_.contains(key);
}

void Preferences::SetInt(const std::string& key, std::int32_t value) {
    Set(key, Json(value));
}

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    return AsInt32(*found).value_or(defaultValue);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, Json(value));
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !found->is_string()) return defaultValue;
    return found->get<std::string>();
}

void Preferences::DeleteKey(const std::string& key) {
    if (unreadable_) {
        // The file's own copy goes once the file can be read again.
        setWhileUnreadable_.erase(key);
        deletedWhileUnreadable_.insert(key);
        unsaved_ = true;
    }
    if (values_.erase(key) > 0) unsaved_ = true;
    if (holding_ == 0) Save();
}

void Preferences::Set(const std::string& key, Json value) {
    if (unreadable_) {
        setWhileUnreadable_[key] = value;
        deletedWhileUnreadable_.erase(key);
    }
    Json& slot = values_[key];
    if (slot != value) {
        slot = std::move(value);
        unsaved_ = true;
    }
    if (holding_ == 0) Save();
}

bool Preferences::ChangeTogether(const std::function<void()>& change) {
    ++holding_;
    change();
    --holding_;
    return holding_ > 0 || Save();
}

bool Preferences::KeepRejectedAside() {
    const std::string aside = fileName_ + kRejectedSuffix;
    std::string error;
    // A copy where the content is known: a kill before the new file lands then leaves the
    // old one in place, with the keys this store kept from it. A file too large to read has
    // given nothing, so it can simply move.
    const bool kept = rejectedContent_
                          ? folder_.WriteAllText(aside, *rejectedContent_, &error)
                          : !folder_.Exists(fileName_) || folder_.Rename(fileName_, aside, &error);
    if (!kept) {
        if (!failureLogged_) {
            log_.Warning("Preferences " + fileName_ + " cannot be kept aside as " + aside + " (" + error +
                         "); not written, changes kept in memory");
        }
        failureLogged_ = true;
        return false;
    }
    rejected_ = false;
    rejectedContent_.reset();
    return true;
}

bool Preferences::Save() {
    if (!unsaved_) return true;
    if (unreadable_) {
        // Only once the file's own values are known may it be replaced.
        values_ = Json::object();
        if (Load() == LoadResult::Unreadable) {
            values_ = setWhileUnreadable_;
            if (!failureLogged_) {
                log_.Warning("Preferences " + fileName_ +
                             " still cannot be read; not written, changes kept in memory");
            }
            failureLogged_ = true;
            return false;
        }
        for (const std::string& key : deletedWhileUnreadable_) values_.erase(key);
        for (const auto& [key, value] : setWhileUnreadable_.items()) values_[key] = value;
        setWhileUnreadable_ = Json::object();
        deletedWhileUnreadable_.clear();
        unreadable_ = false;
    }
    if (rejected_ && !KeepRejectedAside()) return false;
    // Bytes that are not UTF-8 are written as U+FFFD rather than failing the whole write.
    const std::string text = values_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error;
    std::string warning;
    if (!folder_.WriteAllText(fileName_, text, &error, &warning)) {
        if (!failureLogged_) {
            log_.Warning("Preferences " + fileName_ + " cannot be written (" + error +
                         "); kept in memory for now");
        }
        failureLogged_ = true;
        return false;
    }
    unsaved_ = false;
    failureLogged_ = false;
    if (!warning.empty() && !notDurableLogged_)
        log_.Warning("Preferences " + fileName_ + " written, but a power cut could still undo it (" +
                     warning + ")");
    notDurableLogged_ = !warning.empty();
    return true;
}

}  // namespace engine
