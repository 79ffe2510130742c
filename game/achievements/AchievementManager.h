#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"

namespace game {

// The kept-alive registry of the achievements defined in scene data. Other code reports progress under string
// keys (set or add); a completion is stored at the next save and announced by a toast, one at a time.
class AchievementManager : public engine::Component {
    MD_COMPONENT(AchievementManager)
public:
    struct Achievement {
        std::string achievementName;
        std::string achievementDescription;
        std::string currency;  // the progress key it listens to
        engine::Asset<engine::Sprite> icon;
        int32_t goal = 0;
        int32_t currentProgress = 0;
        bool isCompleted = false;
        bool showProgressBar = true;

        // Set (the progress takes the amount) and add (32-bit wrap-around).
        void IncrementProgress(int amount);
        void AddToProgress(int amount);
        void ResettProgress(int amount);
        void SaveProgress() const;
        void LoadProgress();
        void Initialize(AchievementManager* manager) { achievementManager = manager; }
        bool IsCompleted() const { return isCompleted; }

        static void describe(engine::RecordBuilder<Achievement>& b);

    private:
        void Complete();
        engine::Ref<AchievementManager> achievementManager;  // set at the registry's start
    };

    struct AchievementNotificationData {
        std::string name;
        std::string description;
        engine::Asset<engine::Sprite> icon;
        static void describe(engine::RecordBuilder<AchievementNotificationData>& b);
    };

    std::vector<Achievement> achievements;
    engine::Template notificationPrefab;
    engine::Ref<engine::SceneObject> notificationParent;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // The reports other classes send; virtual so a test can stand in for the registry and record them.
    virtual void AddProgress(std::string itemName, int amount);
    virtual void PlusProgress(std::string itemName, int amount);
    void ResetProgress(std::string itemName, int amount);
    virtual void SaveAllAchievements();
    void LoadAllAchievements();
    void EnqueueAchievementNotification(std::string achievementName, std::string achievementDescription,
                                        engine::Asset<engine::Sprite> achievementIcon);

    bool IsDisplayingNotification() const { return isDisplayingNotification; }
    size_t QueuedNotifications() const { return notificationQueue.size(); }

    // Ordinal comparison ignoring case (simple case folding of each character, no culture rules).
    static bool KeysMatch(std::string_view currency, std::string_view key);

private:
    engine::Sequence DisplayNotification();
    // A progress reset deletes every stored key; the registry then starts again from the empty store instead of
    // writing its memory back at the next save.
    void FollowStoreReset();
    void NoteStoredKeys();

    std::vector<AchievementNotificationData> queueCopy() const;
    void setQueue(const std::vector<AchievementNotificationData>& q);

    static engine::Ref<AchievementManager> instance;
    std::deque<AchievementNotificationData> notificationQueue;
    bool isDisplayingNotification = false;
    bool duplicate = false;
    std::string storedKeyProbe;  // a key the store held at the last load or save; empty when none
    bool storeSeenFilled = false;  // the store held some key at the last look
};

}  // namespace game
