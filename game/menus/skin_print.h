#pragma once
// The selected picture skin worn in the gameplay scene: a patch on the guard's sleeve in a corner
// of the HUD. Shown only when the stored selection is a skin the player owns.
#include <vector>

#include "game/menus/skin_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"

namespace vr::game {

class SkinPrint : public Component {
public:
    // The same catalogue the shop sells from, in the same order: the stored selection is a position.
    Ref<GameObject> catalogue;
    Ref<Image> picture;
    // Hidden when nothing owned is selected; the picture's own object when unset.
    Ref<GameObject> patch;

    void Start() override;

    // The skin on show, or null.
    const SkinData* Shown() const { return shown_.Get(); }

    template <class V>
    static void Fields(V& v, SkinPrint& c) {
        v("catalogue", c.catalogue);
        v("picture", c.picture);
        v("patch", c.patch);
    }

private:
    std::vector<SkinData*> Skins() const;
    void Show(SkinData* skin);

    Ref<SkinData> shown_;
};

}  // namespace vr::game
