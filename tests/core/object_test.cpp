/*
 * Exercises the reference-counted object base and its TRef handle: when an object dies, what a
 * null handle does, how type tests and casts answer, and how text travels as an object, both boxed
 * and thrown. Counted reports its destruction through an int owned by the test, so that int must
 * outlive the object. A last test covers conversions between 16-bit text and bytes.
 */
#include "core/object.h"

#include <gtest/gtest.h>

#include "core/exceptions.h"

namespace {

class Counted : public TObject {
 public:
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }
  int Value() const { return 7; }

 private:
  int* destroyed_;
};

// Shares just the base with Counted, so Is and As have a type to refuse.
class Other : public TObject {};

}  // namespace

TEST(Object, LastReferenceDestroys) {
  int destroyed = 0;
  {
    TRef<Counted> a = MakeRef<Counted>(&destroyed);
    TRef<TObject> b = a;
    EXPECT_EQ(a->RefCount(), 2);
    // b still holds the object through its base type, so it must survive this.
    a = nullptr;
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(Object, UsingNullRaisesRuntimeError) {
  TRef<Counted> none;
  EXPECT_TRUE(none == nullptr);
  try {
    (void)none->Value();
    FAIL() << "no error raised";
  } catch (const TRuntimeException& e) {
    EXPECT_EQ(StringToBytes(e.Message()), "Attempt to access field or method of Null object");
  }
}

TEST(Object, DynamicTypeTests) {
  int destroyed = 0;
  TRef<TObject> o = MakeRef<Counted>(&destroyed);
  EXPECT_TRUE(o.Is<Counted>());
  EXPECT_FALSE(o.Is<Other>());
  EXPECT_TRUE(o.As<Other>() == nullptr);
  EXPECT_EQ(o.As<Counted>()->Value(), 7);
  EXPECT_TRUE(o.As<Counted>() == o);
  EXPECT_FALSE(TRef<TObject>().Is<TObject>());
}

TEST(Object, TextErrorsAreObjectsWhoseStringFormIsTheText) {
  try {
    ThrowText(Str("Too many DataTypes"));
  } catch (const TObject& e) {
    EXPECT_EQ(StringToBytes(e.ToString()), "Too many DataTypes");
    EXPECT_NE(dynamic_cast<const TStringObject*>(&e), nullptr);
    return;
  }
  FAIL();
}

TEST(Object, BoxedStrings) {
  TRef<TObject> s = BoxString(Str("abc"));
  EXPECT_TRUE(IsString(s));
  EXPECT_EQ(UnboxString(s), Str("abc"));
  EXPECT_EQ(UnboxString(MakeRef<Other>()), TString());
  EXPECT_EQ(UnboxString(nullptr), TString());
}

TEST(Text, EightBitConversionsKeepTheLowByte) {
  // 0x1ff loses its high byte and becomes 0xff. Going back, bytes widen without a sign, or 0xff
  // would return as 0xffff.
  TString t = {u'a', char16_t(0x1ff), char16_t(200)};
  std::string bytes = StringToBytes(t);
  ASSERT_EQ(bytes.size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xff);
  EXPECT_EQ(StringFromBytes(bytes), (TString{u'a', char16_t(0xff), char16_t(200)}));
  EXPECT_EQ(LowerAscii(Str("DATA::File")), Str("data::file"));
}
