#pragma once
#include "engine/core/Component.h"

namespace engine {

// A panel's fade and its say over the subtree: whether it takes pointer hits and whether its controls react.
class PanelGroup : public Component {
    MD_COMPONENT(PanelGroup)
public:
    float alpha = 1;
    bool takesHits = true;
    bool interactable = true;
    bool ignoreParents = false;  // groups above this one have no say below it

    float getAlpha() const { return alpha; }
    void setAlpha(float a) { alpha = clamp01(a); }
};

}  // namespace engine
