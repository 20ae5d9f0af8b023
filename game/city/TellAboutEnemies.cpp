/*
 * Presents the gang suspects one after another on the director's conversation screen, and
 * separately the boss's closing line. Both components find their widgets through the shared
 * GameManager and do nothing without it. TellAboutEnemies moves a 1-based counter on with each
 * presentation, and that counter picks clip, portrait, name and line together. BossLastDialogue
 * hides the portrait's parent while it speaks and shows it again when its delayed call closes the
 * screen.
 */
#include "game/city/TellAboutEnemies.h"

#include <array>
#include <limits>

#include "game/city/GameManager.h"
#include "game/common/checked.h"
#include "game/common/refuse.h"
#include "game/common/shown.h"
#include "host/Shared.h"
#include "host/audio.h"
#include "host/log.h"
#include "host/ui.h"

namespace game {

namespace {

struct Suspect {
    const char* name;
    const char* line;
};
// The order is the order of presentation, and entry k shares its index with audioClip[k] and the
// director's sprites[k]. Reordering or inserting here means doing the same in those lists.
constexpr std::array<Suspect, 5> suspects{{
    {"Mathew", "This is Mathew who is running their club near alpha street"},
    {"Jhonathun", "This is Jonathan who is regularly going to the gym at the evening"},
    {"Jack", "This is Jack who is a trainer at the gym"},
    {"Eddy", "This is Eddy owner of the gym"},
    {"Ethan", "This is Ethan owner of the Weapon Store"},
}};

GameManager* director(std::string_view who) {
    GameManager* gm = host::shared(GameManager::instance);
    if (!gm) refuse(who, ": no city director");
    return gm;
}

// Two things can be missing: the list entry itself (at gives null) or the clip stored in it.
// Either way the source is left as it is, so whatever it was playing is not replaced.
void play_clip(const std::vector<const host::Clip*>& clips, int i, GameManager& gm, std::string_view what) {
    const host::Clip* const* c = at(clips, i, what);
    if (!c || !*c) return;
    if (host::AudioSource* s = gm.teleBossAuidoSource.get()) {
        s->clip = *c;
        s->play();
    }
}

// The object around the culprit image, or null when there is no image or it has no parent; callers
// must test it.
host::Object* portrait_parent(const GameManager& gm) {
    const host::Image* img = gm.CulpritImage.get();
    return img ? img->object().parent() : nullptr;
}

}  // namespace

HOST_REGISTER(TellAboutEnemies) {
    r.field<&TellAboutEnemies::audioClip>("audioClip");
    r.state<&TellAboutEnemies::i_>("i");
    r.op<&TellAboutEnemies::IdentifyIt>("IdentifyIt");
    r.op<&TellAboutEnemies::DeactivateConversation>("DeactivateConversation");
}

HOST_REGISTER(BossLastDialogue) {
    r.field<&BossLastDialogue::audioClip>("audioClip");
    r.state<&BossLastDialogue::i_>("i");
    r.op<&BossLastDialogue::IdentifyIt>("IdentifyIt");
    r.op<&BossLastDialogue::DeactivateConversation>("DeactivateConversation");
}

void TellAboutEnemies::IdentifyIt() {
    GameManager* gm = director("TellAboutEnemies");
    if (!gm) return;
    set_shown(gm->conversationScreen, true);
    set_shown(gm->CulpritImagesObject, true);
    set_shown(gm->PlayerChitChats, false);
    // The counter starts at 1 and the lists at 0, so the first call plays clip 0 and the third
    // plays clip 2.
    play_clip(audioClip, i_ - 1, *gm, "TellAboutEnemies: no clip for suspect");
    // Past the fifth suspect the screen is still shown, but picture, name and line keep what they
    // last held.
    if (i_ >= 1 && i_ <= static_cast<int>(suspects.size())) {
        const Suspect& s = suspects[static_cast<std::size_t>(i_ - 1)];
        if (host::Image* img = gm->CulpritImage.get())
            if (const host::Picture* const* p =
                    at(gm->sprites, i_ - 1, "TellAboutEnemies: no portrait for suspect"))
                img->picture = *p;
        if (host::Text* t = gm->conversationScreenText.get()) t->text = s.line;
        if (host::Text* t = gm->Name_text.get()) t->text = s.name;
    }
    // Stopping at the largest int avoids signed overflow, which is undefined behaviour.
    if (i_ < std::numeric_limits<int>::max()) ++i_;
}

void TellAboutEnemies::DeactivateConversation() {
    GameManager* gm = director("TellAboutEnemies");
    if (!gm) return;
    set_shown(gm->conversationScreen, false);
    set_shown(gm->CulpritImagesObject, false);
}

// i never moves, so the line is said once per call.
void BossLastDialogue::IdentifyIt() {
    GameManager* gm = director("BossLastDialogue");
    if (!gm) return;
    set_shown(gm->conversationScreen, true);
    play_clip(audioClip, i_ - 1, *gm, "BossLastDialogue: no clip");
    if (i_ != 1) return;
    host::Object* parent = portrait_parent(*gm);
    host::log(host::cat("parent", parent ? parent->name() : std::string()));
    // The boss's line has no portrait, so the whole parent is hidden here and
    // DeactivateConversation has to show it again.
    if (parent) parent->set_shown(false);
    if (host::Text* t = gm->conversationScreenText.get()) t->text = "Now go and kill them all..";
    // The delayed call goes by name, so this string must stay the same as the one registered for
    // the operation above.
    invoke("DeactivateConversation", 2.0);
}

void BossLastDialogue::DeactivateConversation() {
    GameManager* gm = director("BossLastDialogue");
    if (!gm || !gm->conversationScreen) return;
    gm->conversationScreen->set_shown(false);
    if (host::Object* parent = portrait_parent(*gm)) parent->set_shown(true);
}

}  // namespace game
