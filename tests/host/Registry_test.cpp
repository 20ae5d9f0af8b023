// The registry's two forms of a field (scene data and run-time state), records reached by index and
// member, and class-level slots and values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Registry.h"
#include "host/World.h"

namespace moxie::test {

// A record used as a list element. It pairs one scene-data member with one run-time member, so the
// tests can check that the split also holds inside a row and not just on the component.
struct TallyRow {
    HOST_RECORD_DECL
    std::string name;
    int kills = 0;  // run-time: counted while playing
};

// Carries each form of member that the registration below tells apart, with defaults that make a
// copied value distinguishable from a default one: seen_ starts at 7, and the copy test sets it to
// 8.
class Tally : public host::Component {
    HOST_COMPONENT(Tally, host::Component)
public:
    static host::ClassSlot<Tally> Instance;
    static host::ClassValue<std::string> SceneName;

    int limit = 3;                               // scene data
    std::vector<TallyRow> rows;                  // scene data, with a run-time member
    int count_ = 0;                              // run-time, not copied
    int seen_ = 7;                               // run-time, copied
    std::vector<host::Ref<host::Object>> made_;  // run-time list built while playing

    // Fills the slot as the component is created. The statics test depends on this: its scene has
    // a single Tally, and the slot is expected to hold it as soon as the scene is loaded.
    void on_create() override { Instance.claim_if_empty(this); }
};

host::ClassSlot<Tally> Tally::Instance;
host::ClassValue<std::string> Tally::SceneName{"Start"};

HOST_RECORD(TallyRow) {
    r.field<&TallyRow::name>("name");
    r.state<&TallyRow::kills>("kills");
}

// The keys given here, not the C++ member names, are what lookups and loader messages use: count_
// is found as "count".
HOST_REGISTER(Tally) {
    r.field<&Tally::limit>("limit");
    r.field<&Tally::rows>("rows");
    r.state<&Tally::count_>("count");
    // copied() lets instantiate carry the current value over. instead("limit") adds the hint that
    // ends the loader's refusal of "seen": scene data gives "limit".
    r.state<&Tally::seen_>("seen").copied().instead("limit");
    r.state<&Tally::made_>("made");
    r.slot<&Tally::Instance>("Instance");
    r.value<&Tally::SceneName>("SceneName");
}

// A shared record made on first use, which is not a component.
struct Ledger {
    HOST_RECORD_DECL
    int coins = 0;
};
HOST_RECORD(Ledger) {
    r.field<&Ledger::coins>("coins");
}
// The pointer lives for the whole process and stays empty until someone assigns it, so a test that
// makes a record must also reset it.
std::unique_ptr<Ledger>& ledger() {
    static std::unique_ptr<Ledger> l;
    return l;
}
// Returns null while no record exists and never makes one, so looking at the record through the
// registry has no side effect.
Ledger* ledger_if_made() {
    return ledger().get();
}
HOST_STATICS(Ledger) {
    // Registers a function instead of a fixed address, because the record may not exist yet and
    // may be made later. The address is null before the record is made and the record's own
    // afterwards.
    r.value_at<&ledger_if_made>("Instance");
}

namespace {

// Finds a member by its registered key and returns a reference to the member itself, so assigning
// to the result changes the component. The cast is unchecked: T must be the exact type of the
// registered member.
template <typename T>
T& field(host::Component& c, const char* key) {
    const host::FieldInfo* f = c.class_info().find_field(key);
    EXPECT_NE(f, nullptr) << key;
    return *static_cast<T*>(f->addr(&c));
}

TEST(Registry, RunTimeStateIsReadAndSetLikeAnyFieldButRefusedInSceneData) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "T", "components": [
        {"type": "Tally", "limit": 5, "rows": [{"name": "a"}, {"name": "b"}]}]}]})");
    auto* t = f.get<Tally>("/T");
    ASSERT_NE(t, nullptr);
    const host::FieldInfo* count = Tally::static_class().find_field("count");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->run_time);
    EXPECT_FALSE(Tally::static_class().find_field("limit")->run_time);

    t->count_ = 4;
    EXPECT_EQ(field<int>(*t, "count"), 4) << "read through the registry under its registered name";
    field<int>(*t, "count") = 9;
    EXPECT_EQ(t->count_, 9) << "and set through it";

    // Every place scene data could set run-time state is refused, with the loader's message.
    const struct {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "Tally", "count": 2})",
         "scene S: /objects/0/components/0/count (/T, Tally.count): \"count\" is run-time state, set by the "
         "game, not by scene data"},
        {R"({"type": "Tally", "made": ["/T"]})",
         "scene S: /objects/0/components/0/made (/T, Tally.made): \"made\" is run-time state, set by the "
         "game, not by scene data"},
        {R"({"type": "Tally", "seen": 1})",
         "scene S: /objects/0/components/0/seen (/T, Tally.seen): \"seen\" is run-time state, set by the "
         "game, not by scene data; scene data gives \"limit\""},
        {R"({"type": "Tally", "rows": [{"name": "a"}, {"name": "b", "kills": 3}]})",
         "scene S: /objects/0/components/0/rows/1/kills (/T, Tally.rows[1].kills): \"kills\" is run-time "
         "state, set by the game, not by scene data"},
    };
    // Each case gets a new world, and comparing with a one-element list also proves that no second
    // error is reported. In the last case the JSON pointer says rows/1/kills while the field path
    // says rows[1].kills; both count from 0.
    for (const auto& c : cases) {
        Fixture g;
        const std::string scene =
            std::string(R"({"name": "S", "objects": [{"name": "T", "components": [)") + c.component + "]}]}";
        EXPECT_EQ(g.try_load(scene), std::vector<std::string>{c.message}) << c.component;
    }
}

TEST(Registry, CopiesTakeSceneDataAndOnlyTheRunTimeStateMarkedCopied) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "T", "components": [{"type": "Tally", "limit": 5}]}]})");
    auto* t = f.get<Tally>("/T");
    // Changed after loading, so a copy rebuilt from the scene text would show 5 here and fail.
    t->limit = 6;
    t->count_ = 4;
    t->seen_ = 8;
    // Puts an entry in the list, so that an empty list in the copy means it was left behind and
    // not that there was nothing to take.
    t->made_.push_back(host::Ref<host::Object>(&t->object()));
    host::Object* copy = f.world.instantiate(t->object());
    ASSERT_NE(copy, nullptr);
    auto* c = copy->get_component<Tally>();
    EXPECT_EQ(c->limit, 6) << "a copy takes the original's current scene-data values";
    EXPECT_EQ(c->seen_, 8) << "run-time state marked copied goes with the copy";
    EXPECT_EQ(c->count_, 0) << "other run-time state starts from the member's default";
    EXPECT_TRUE(c->made_.empty());
}

TEST(Registry, RecordsAreReachedByIndexAndMember) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "T", "components": [
        {"type": "Tally", "rows": [{"name": "a"}, {"name": "b"}]}]}]})");
    auto* t = f.get<Tally>("/T");
    // Set from code, since the loader refuses "kills" in scene data.
    t->rows[1].kills = 2;
    const host::FieldInfo* rows = Tally::static_class().find_field("rows");
    ASSERT_EQ(rows->type->kind, host::Kind::List);
    const host::TypeDesc& row = *rows->type->elem();
    ASSERT_EQ(row.kind, host::Kind::Record);
    // Gives the address of row 1 inside the vector. That address, not the component's, is the base
    // from which the record's member is then resolved.
    void* second = rows->type->list_at(rows->addr(t), 1);
    const host::FieldInfo* kills = nullptr;
    for (const auto& m : row.fields)
        if (m.key == "kills") kills = &m;
    ASSERT_NE(kills, nullptr);
    EXPECT_TRUE(kills->run_time);
    EXPECT_EQ(*static_cast<int*>(kills->addr(second)), 2);
}

TEST(Registry, ClassSlotsAndValuesAreReachedByName) {
    Fixture f;
    f.load(R"({"name": "S", "objects": [{"name": "T", "components": [{"type": "Tally", "limit": 4}]}]})");
    const host::ClassInfo* cls = host::Registry::get().find_with_statics("Tally");
    ASSERT_EQ(cls, &Tally::static_class());

    // A slot reads as a reference to the component it holds, and through it into that component's fields.
    const host::StaticInfo* slot = cls->find_static("Instance");
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->type->kind, host::Kind::ComponentRef);
    EXPECT_EQ(&slot->type->target_class(), &Tally::static_class());
    host::Component* held = slot->type->get_component(slot->addr());
    ASSERT_EQ(held, f.get<Tally>("/T"));
    EXPECT_EQ(field<int>(*held, "limit"), 4);
    host::remove(f.find("/T"));
    f.frames(1);
    EXPECT_EQ(slot->type->get_component(slot->addr()), nullptr) << "a slot holding a removed object is empty";

    // A value is read and set in place; a run reset restores its default.
    const host::StaticInfo* name = cls->find_static("SceneName");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->type->kind, host::Kind::String);
    *static_cast<std::string*>(name->addr()) = "Arena";
    EXPECT_EQ(Tally::SceneName.get(), "Arena");
    // Restores the text given where SceneName is defined, so the "Arena" written through the
    // registry does not outlast the run.
    host::detail::reset_class_state();
    EXPECT_EQ(*static_cast<std::string*>(name->addr()), "Start");
    // A misspelled name gives null, with no fallback to the closest match.
    EXPECT_EQ(cls->find_static("Instanse"), nullptr);

    // A class that is not a component has its statics, but is no component type.
    EXPECT_EQ(host::Registry::get().find("Ledger"), nullptr);
    // The plain lookup above gives null for Ledger, so code that wants the statics of any class
    // has to use this one.
    const host::ClassInfo* plain = host::Registry::get().find_with_statics("Ledger");
    ASSERT_NE(plain, nullptr);
    const host::StaticInfo* inst = plain->find_static("Instance");
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->addr(), nullptr) << "reading it does not make the record";
    ledger() = std::make_unique<Ledger>();
    ledger()->coins = 12;
    ASSERT_EQ(inst->type->kind, host::Kind::Record);
    EXPECT_EQ(inst->addr(), ledger().get());
    // Empties the process-wide pointer again, so a later test does not find a record already made.
    ledger().reset();

    const std::vector<std::string> names = host::Registry::get().names_with_statics();
    EXPECT_NE(std::find(names.begin(), names.end(), "Tally"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Ledger"), names.end());
}

}  // namespace
}  // namespace moxie::test
