/*
 * Holds the achievement records, advances them by currency key, stores them and shows completions
 * one after another. A progress call first checks whether the store was reset, then updates each
 * record whose key matches; a record reaching its goal marks itself completed and reports back to
 * the manager, which queues a notification and starts the display sequence if none is running.
 * Progress reaches the store only through SaveAllAchievements, and one surviving manager instance
 * owns both the records and the queue.
 */
#include "game/achievements/AchievementManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/achievements/AchievementNotification.h"

namespace game {

engine::Ref<AchievementManager> AchievementManager::instance;

namespace {

// Next code point of UTF-8 text; a stray byte stands for itself (outside the Unicode range, so it only ever
// matches the same stray byte).
char32_t nextCodePoint(std::string_view s, size_t& i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The bounds test comes first, so a sequence cut off at the end of the text is not read past
    // it. Bytes C3 89 give (0x03 << 6) | 0x09 = 0xC9 and advance i by 2; a lone C3 at the end
    // gives 0x1100C3 and advances it by 1.
    auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    auto at = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b < 0x80) { i += 1; return b; }
    if ((b & 0xE0) == 0xC0 && cont(1)) { char32_t c = ((b & 0x1F) << 6) | at(1); i += 2; return c; }
    if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        char32_t c = ((b & 0x0F) << 12) | (at(1) << 6) | at(2);
        i += 3;
        return c;
    }
    if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        char32_t c = ((b & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        i += 4;
        return c;
    }
    i += 1;
    return 0x110000 + b;
}

// Simple case folding for the scripts a key could plausibly use: Latin (with Latin-1 and Latin Extended-A),
// Greek and Cyrillic capitals map to their small letters.
char32_t fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // Capitals and small letters alternate in these ranges with the capital on the even code, so
    // 0x100 becomes 0x101 and 0x101 stays. In the ranges of the next test the capital is odd:
    // 0x139 becomes 0x13A.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

// 32-bit wrap-around addition, done in unsigned arithmetic (signed overflow would be undefined).
int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

bool AchievementManager::KeysMatch(std::string_view currency, std::string_view key) {
    if (currency.empty()) return false;  // an achievement with no key listens to nothing
    size_t i = 0, j = 0;
    while (i < currency.size() && j < key.size())
        if (fold(nextCodePoint(currency, i)) != fold(nextCodePoint(key, j))) return false;
    // Both texts must be used up, so "coin" does not match "coins".
    return i == currency.size() && j == key.size();
}

// ---- the record --------------------------------------------------------------------------------------------

void AchievementManager::Achievement::describe(engine::RecordBuilder<Achievement>& b) {
    b.field("achievementName", &Achievement::achievementName)
        .field("achievementDescription", &Achievement::achievementDescription)
        .field("currency", &Achievement::currency)
        .field("icon", &Achievement::icon)
        .field("goal", &Achievement::goal)
        .field("currentProgress", &Achievement::currentProgress)
        .field("isCompleted", &Achievement::isCompleted)
        .field("showProgressBar", &Achievement::showProgressBar)
        .field("achievementManager", &Achievement::achievementManager);
}

void AchievementManager::AchievementNotificationData::describe(
    engine::RecordBuilder<AchievementNotificationData>& b) {
    b.field("name", &AchievementNotificationData::name)
        .field("description", &AchievementNotificationData::description)
        .field("icon", &AchievementNotificationData::icon);
}

// Takes the amount as the new total rather than adding it. With a goal of 10, an amount of 12
// completes the record, and Complete then sets the progress to 10.
void AchievementManager::Achievement::IncrementProgress(int amount) {
    if (isCompleted) return;
    currentProgress = amount;  // may go down
    if (amount >= goal) Complete();
}

void AchievementManager::Achievement::AddToProgress(int amount) {
    if (isCompleted) return;
    int32_t sum = wrappingAdd(currentProgress, amount);
    currentProgress = sum;
    if (sum >= goal) Complete();
}

// Sets progress without testing the goal, so even an amount at or above it completes nothing here.
// A completed record is left as it is.
void AchievementManager::Achievement::ResettProgress(int amount) {
    if (!isCompleted) currentProgress = amount;
}

void AchievementManager::Achievement::Complete() {
    currentProgress = goal;
    // Must be set before the manager is told: queueing adds progress to the "achiv" records, which
    // may include this one, and the flag stops it from completing a second time.
    isCompleted = true;
    // Before the registry has started there is no one to count the completion or show it.
    if (AchievementManager* m = achievementManager.get())
        m->EnqueueAchievementNotification(achievementName, achievementDescription, icon);
}

// The achievement's name forms its store keys, so "Rich" uses "Rich_progress" and
// "Rich_completed". Records sharing a name share their stored state, and renaming one leaves its
// saved progress under the old keys.
void AchievementManager::Achievement::SaveProgress() const {
    auto& s = engine::store();
    s.setInt(achievementName + "_progress", currentProgress);
    s.setInt(achievementName + "_completed", isCompleted ? 1 : 0);
    s.flush();
}

// Missing keys read as zero progress and not completed, which is what lets a reload after a store
// reset start the records afresh. Loading sets the flag directly rather than through Complete, so
// old completions are not announced again.
void AchievementManager::Achievement::LoadProgress() {
    auto& s = engine::store();
    currentProgress = s.getInt(achievementName + "_progress", 0);
    isCompleted = s.getInt(achievementName + "_completed", 0) == 1;
}

// ---- the registry ------------------------------------------------------------------------------------------

void AchievementManager::describe(engine::ClassBuilder<AchievementManager>& c) {
    c.staticField("instance", &AchievementManager::instance)
        .field("achievements", &AchievementManager::achievements)
        .field("notificationPrefab", &AchievementManager::notificationPrefab)
        .field("notificationParent", &AchievementManager::notificationParent)
        .property("notificationQueue", &AchievementManager::queueCopy, &AchievementManager::setQueue)
        .field("isDisplayingNotification", &AchievementManager::isDisplayingNotification);
    c.method("AddProgress", &AchievementManager::AddProgress)
        .method("PlusProgress", &AchievementManager::PlusProgress)
        .method("ResetProgress", &AchievementManager::ResetProgress)
        .method("SaveAllAchievements", &AchievementManager::SaveAllAchievements)
        .method("LoadAllAchievements", &AchievementManager::LoadAllAchievements)
        .method("EnqueueAchievementNotification", &AchievementManager::EnqueueAchievementNotification);
}

std::vector<AchievementManager::AchievementNotificationData> AchievementManager::queueCopy() const {
    return {notificationQueue.begin(), notificationQueue.end()};
}

// Replacing the queue starts no display by itself; a running sequence picks the entries up,
// otherwise they wait for the next completion.
void AchievementManager::setQueue(const std::vector<AchievementNotificationData>& q) {
    notificationQueue.assign(q.begin(), q.end());
}

void AchievementManager::onCreate() {
    if (instance && instance.get() != this) {
        // Remembered so that onStart leaves the records and the store alone if it still runs on
        // this extra copy.
        duplicate = true;
        engine::destroy(&object());
        return;
    }
    instance = this;
    engine::keepAlive(&object());
}

void AchievementManager::onStart() {
    if (duplicate) return;
    for (auto& a : achievements) a.Initialize(this);
    LoadAllAchievements();
}

void AchievementManager::onUpdate() { FollowStoreReset(); }

// Picks one progress key that is really in the store as a probe for later resets. The first one
// found is enough, and the probe stays empty when nothing has been saved.
void AchievementManager::NoteStoredKeys() {
    storedKeyProbe.clear();
    auto& s = engine::store();
    for (auto& a : achievements)
        if (s.hasKey(a.achievementName + "_progress")) {
            storedKeyProbe = a.achievementName + "_progress";
            return;
        }
}

void AchievementManager::FollowStoreReset() {
    // A reset shows as our own keys gone, or (before we ever saved) as a store that held keys and now holds none.
    auto& s = engine::store();
    const bool empty = s.values().empty();
    const bool keysGone = !storedKeyProbe.empty() && !s.hasKey(storedKeyProbe);
    // Uses the state seen by the previous check, so it must be read before the next line updates
    // it. At the first check storeSeenFilled should not yet be set by an earlier look, and a store
    // that stays empty is not taken for a reset.
    const bool emptied = storeSeenFilled && empty;
    storeSeenFilled = !empty;
    if (!keysGone && !emptied) return;
    engine::Log::info("Achievements: stored progress was reset; starting again.");
    for (auto& a : achievements) a.LoadProgress();
    // Without this the missing key would count as a new reset at every update, wiping progress
    // made since.
    storedKeyProbe.clear();
}

void AchievementManager::AddProgress(std::string itemName, int amount) {
    // Checked here as well as in onUpdate, so a reset made earlier in the same frame is applied
    // before the new amount and does not erase it afterwards.
    FollowStoreReset();
    // By index: a nested "achiv" walk visits the same list, which nothing resizes.
    for (size_t i = 0; i < achievements.size(); ++i)
        if (KeysMatch(achievements[i].currency, itemName)) achievements[i].IncrementProgress(amount);
}

void AchievementManager::PlusProgress(std::string itemName, int amount) {
    FollowStoreReset();
    for (size_t i = 0; i < achievements.size(); ++i)
        if (KeysMatch(achievements[i].currency, itemName)) achievements[i].AddToProgress(amount);
}

void AchievementManager::ResetProgress(std::string itemName, int amount) {
    FollowStoreReset();
    for (auto& a : achievements)
        if (KeysMatch(a.currency, itemName)) a.ResettProgress(amount);
}

void AchievementManager::SaveAllAchievements() {
    // Has to come before the writes: saving the old values first would put the keys back and hide
    // the reset.
    FollowStoreReset();
    for (const auto& a : achievements) a.SaveProgress();
    NoteStoredKeys();
}

void AchievementManager::LoadAllAchievements() {
    for (auto& a : achievements) a.LoadProgress();
    NoteStoredKeys();
}

void AchievementManager::EnqueueAchievementNotification(std::string achievementName,
                                                        std::string achievementDescription,
                                                        engine::Asset<engine::Sprite> achievementIcon) {
    // Completions count under "achiv" first, so an "achiv" achievement completed here is queued ahead.
    PlusProgress("achiv", 1);
    notificationQueue.push_back({std::move(achievementName), std::move(achievementDescription),
                                 std::move(achievementIcon)});
    // A running sequence reaches the new entry through its own loop, so a second one would only
    // show toasts on top of each other.
    if (!isDisplayingNotification) startSequence(DisplayNotification());
}

engine::Sequence AchievementManager::DisplayNotification() {
    while (!notificationQueue.empty()) {
        isDisplayingNotification = true;
        // Copied and removed before the first wait, because the queue can grow or be replaced
        // while the sequence is suspended.
        AchievementNotificationData next = notificationQueue.front();
        notificationQueue.pop_front();
        if (notificationPrefab) {
            engine::SceneObject* parent = notificationParent.get();
            if (!parent)
                engine::Log::warningOnce("AchievementManager.parent",
                                         "AchievementManager: no notification parent; toasts are made at the root.");
            engine::SceneObject* toast = engine::instantiate(notificationPrefab, parent);
            if (toast)
                if (auto* n = toast->getComponent<AchievementNotification>())
                    n->DisplayAchievement(next.name, next.description, next.icon);
            co_await engine::seconds(2.0f);
        } else {
            engine::Log::warningOnce("AchievementManager.template",
                                     "AchievementManager: no notification template; completions are not shown.");
        }
        co_await engine::seconds(0.3f);
    }
    // Lowered only once the queue is found empty after the last gap, so an entry added during that
    // gap is still shown by this sequence.
    isDisplayingNotification = false;
}

}  // namespace game
