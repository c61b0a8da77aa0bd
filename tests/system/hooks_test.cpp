/*
 * Checks the hook chains, and the events that travel through one of them. A hook is a function
 * with a context and a priority, inserted under an id; FireHooks passes the data from hook to hook
 * and returns what comes out. Most hook tests take a fresh id, so their chains do not mix, while
 * the event hook's id is shared by the process.
 */
#include "system/hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/event.h"
#include "system/modules.h"

namespace {

// Passed along the chain as its data, collecting one letter for each Record hook that runs.
class Trace : public TObject {
 public:
  std::string order;
};

class Name : public TObject {
 public:
  explicit Name(char letter) : c(letter) {}
  char c;
};

// Uses both casts unchecked: the data must be a Trace and the context a Name.
TRef<TObject> Record(int32_t, TRef<TObject> data, TRef<TObject> context) {
  data.As<Trace>()->order += context.As<Name>()->c;
  return data;
}

TRef<TObject> Replace(int32_t, TRef<TObject>, TRef<TObject> context) {
  return context;
}

}  // namespace

// B and D have priority 5 and run first in the order inserted, then A and C with priority 0.
TEST(Hooks, HigherPriorityFirstThenInsertionOrder) {
  int32_t id = NewHookId();
  InsertHook(id, Record, MakeRef<Name>('A'), 0);
  InsertHook(id, Record, MakeRef<Name>('B'), 5);
  InsertHook(id, Record, MakeRef<Name>('C'), 0);
  InsertHook(id, Record, MakeRef<Name>('D'), 5);
  auto trace = MakeRef<Trace>();
  FireHooks(id, trace);
  EXPECT_EQ(trace->order, "BDAC");
}

TEST(Hooks, EmptyChainReturnsItsArgumentAndHooksCanReplaceData) {
  int32_t id = NewHookId();
  auto data = MakeRef<Trace>();
  // Compares references, so the very same object must come back, not an equal one.
  EXPECT_TRUE(FireHooks(id, data) == data);
  auto replacement = MakeRef<Name>('R');
  InsertHook(id, Replace, replacement, 0);
  EXPECT_TRUE(FireHooks(id, data) == replacement);
}

TEST(Hooks, DeleteMatchesFunctionAndContextByIdentity) {
  int32_t id = NewHookId();
  auto a = MakeRef<Name>('A');
  auto b = MakeRef<Name>('B');
  InsertHook(id, Record, a, 0);
  InsertHook(id, Record, b, 0);
  DeleteHook(id, Record, MakeRef<Name>('A'));  // an equal but different context: nothing
  DeleteHook(id, Replace, a);                  // another function: nothing
  DeleteHook(id, Record, a);
  auto trace = MakeRef<Trace>();
  FireHooks(id, trace);
  EXPECT_EQ(trace->order, "B");
}

TEST(Hooks, AHookWithoutItsFunctionRaisesInsteadOfCallingNull) {
  int32_t id = NewHookId();
  auto data = MakeRef<Trace>();
  InsertHook(id, nullptr, nullptr, 0);
  try {
    FireHooks(id, data);
    FAIL() << "no error";
  } catch (const TStringObject& e) {
    EXPECT_EQ(StringToBytes(e.Text()), "Attempt to call uninitialized function pointer");
  }
  // The hook is still found by the function it was inserted with.
  DeleteHook(id, nullptr, nullptr);
  // The chain is empty again, so the data comes back and nothing is raised.
  EXPECT_TRUE(FireHooks(id, data) == data);
}

// Running out of ids lasts for the rest of the process, so it happens in a process of its own,
// started afresh (its id counter at 0), where the test's other checks cannot meet it.
TEST(Hooks, The256thIdIsAnError) {
  // This style runs the test program anew for the child instead of continuing from a fork, which
  // would inherit the ids already used.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (int i = 1; i <= 254; ++i) NewHookId();
        if (NewHookId() != 255) {
          std::fprintf(stderr, "the last id is not 255\n");
          std::exit(1);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
          // Tried twice, to show that a failed call does not let the next one wrap round to an id
          // in use.
          try {
            NewHookId();
            std::fprintf(stderr, "no error\n");
            std::exit(1);
          } catch (const TStringObject& e) {
            if (StringToBytes(e.Text()) != "Too many hook ids") std::exit(1);
          }
        }
        std::fprintf(stderr, "ids ran out at 255\n");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "ids ran out at 255");
}

// 0x999 is 2457 in decimal, the form an unknown id is printed in. An extra that is not a string
// prints as empty, just like none at all.
TEST(Events, StringForm) {
  struct Case {
    int32_t id;
    TRef<TObject> extra;
    const char* text;
  };
  const Case cases[] = {
      {EVT_KEY_DOWN, nullptr, "KeyDown: data=27, mods=0, x=0, y=0, extra=\"\""},
      {0x999, nullptr, "Unknown Event, id=2457: data=27, mods=0, x=0, y=0, extra=\"\""},
      {EVT_MOUSE_LEAVE, BoxString(Str("hi")),
       "MouseLeave: data=27, mods=0, x=0, y=0, extra=\"hi\""},
      {EVT_MENU_ACTION, MakeRef<Trace>(), "MenuAction: data=27, mods=0, x=0, y=0, extra=\"\""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringToBytes(TEvent::MakeEvent(c.id, nullptr, 27, 0, 0, 0, c.extra)->ToString()),
              c.text);
  // Four different values, one of them negative, so that swapped fields would show.
  EXPECT_EQ(
      StringToBytes(TEvent::MakeEvent(EVT_MOUSE_MOVE, nullptr, 1, 3, -4, 5, nullptr)->ToString()),
      "MouseMove: data=1, mods=3, x=-4, y=5, extra=\"\"");
}

TEST(Events, EmitRunsTheEventHooks) {
  InitEventsModule();
  ASSERT_GT(EventHookId(), 0);
  // Static because the lambda must be captureless to serve as a plain function. The hook also
  // stays in the chain after the test, and must not write to a local that is gone.
  static int seen = 0;
  InsertHook(
      EventHookId(),
      [](int32_t, TRef<TObject> data, TRef<TObject>) {
        seen = data.As<TEvent>()->Data;
        return data;
      },
      nullptr, 0);
  EmitNewEvent(EVT_KEY_DOWN, nullptr, 65, 0, 0, 0, nullptr);
  EXPECT_EQ(seen, 65);
}
