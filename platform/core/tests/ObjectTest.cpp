/*
 * Tests the run-time class records of objects derived from CObject: finding a class by name,
 * creating an instance from its record, asking for its kind and casting by kind. A small family of
 * classes is declared in an unnamed namespace and registered at file scope by the IMPLEMENT_
 * macros. The tests then reach those classes by string or through RUNTIME_CLASS and expect both
 * routes to meet at the same record.
 */
#include "platform/core/Object.h"
#include "platform/core/ObList.h"
#include "platform/core/StringArray.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Animal (kind only) <- Dog (creatable) <- Puppy (serialisable), Cat beside Dog.
class CKvTestAnimal : public CObject {
    DECLARE_DYNAMIC(CKvTestAnimal)
};
class CKvTestDog : public CKvTestAnimal {
    DECLARE_DYNCREATE(CKvTestDog)
};
class CKvTestPuppy : public CKvTestDog {
    DECLARE_SERIAL(CKvTestPuppy)
};
class CKvTestCat : public CKvTestAnimal {
    DECLARE_DYNCREATE(CKvTestCat)
};

} // namespace

// The macros may stand outside the unnamed namespace because its members are visible in the
// enclosing scope. The base named here must be the real C++ base, since the tests expect IsKindOf
// and m_pBaseClass to follow it.
IMPLEMENT_DYNAMIC(CKvTestAnimal, CObject)
IMPLEMENT_DYNCREATE(CKvTestDog, CKvTestAnimal)
IMPLEMENT_SERIAL(CKvTestPuppy, CKvTestDog, 3)
IMPLEMENT_DYNCREATE(CKvTestCat, CKvTestAnimal)

TEST(ObjectTest, CreatesByNarrowAndWideNameWithKindAlongTheChain)
{
    // The caller owns what CreateObject returns, so a unique_ptr takes it at once and nothing
    // leaks when an ASSERT leaves the test early.
    std::unique_ptr<CObject> byNarrow(CRuntimeClass::CreateObject("CKvTestPuppy"));
    std::unique_ptr<CObject> byWide(CRuntimeClass::CreateObject(L"CKvTestPuppy"));
    for (CObject* o : {byNarrow.get(), byWide.get()}) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->GetRuntimeClass(), RUNTIME_CLASS(CKvTestPuppy));
        EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CKvTestPuppy)));
        EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CKvTestDog)));
        EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CKvTestAnimal)));
        EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
        // Cat shares the base Animal, but the chain walked from a puppy is Puppy, Dog, Animal,
        // CObject and does not pass through it.
        EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CKvTestCat)));
        EXPECT_TRUE(o->IsSerializable());
        // The object is really a puppy, not only labelled as one.
        EXPECT_NE(dynamic_cast<CKvTestPuppy*>(o), nullptr);
    }

    std::unique_ptr<CObject> dog(RUNTIME_CLASS(CKvTestDog)->CreateObject());
    ASSERT_NE(dog, nullptr);
    EXPECT_FALSE(dog->IsKindOf(RUNTIME_CLASS(CKvTestPuppy)));
    EXPECT_FALSE(dog->IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CKvTestPuppy)->m_wSchema, 3u);
    EXPECT_STREQ(RUNTIME_CLASS(CKvTestDog)->m_lpszClassName, "CKvTestDog");
    EXPECT_EQ(RUNTIME_CLASS(CKvTestDog)->m_pBaseClass, RUNTIME_CLASS(CKvTestAnimal));
}

TEST(ObjectTest, UnknownOrUncreatableNamesGiveNull)
{
    struct Case {
        const char* narrow;
        const wchar_t* wide;
    };
    // The last row differs from a registered name by one trailing character, a blank or a letter
    // outside ASCII, so a prefix match would show up here.
    const Case unknown[] = {
        {"CKvTestNoSuchClass", L"CKvTestNoSuchClass"},
        {"ckvtestdog", L"ckvtestdog"}, // names are case-sensitive
        {"", L""},
        {nullptr, nullptr},
        {"CKvTestDog ", L"CKvTestDog\u00e9"},
    };
    for (const Case& c : unknown) {
        // Streaming a null char pointer is undefined, hence the substitute text.
        EXPECT_EQ(CRuntimeClass::FromName(c.narrow), nullptr) << (c.narrow ? c.narrow : "(null)");
        EXPECT_EQ(CRuntimeClass::FromName(c.wide), nullptr);
        EXPECT_EQ(CRuntimeClass::CreateObject(c.narrow), nullptr);
        EXPECT_EQ(CRuntimeClass::CreateObject(c.wide), nullptr);
    }
    // Known by name, but without a creator.
    EXPECT_EQ(CRuntimeClass::FromName(L"CKvTestAnimal"), RUNTIME_CLASS(CKvTestAnimal));
    EXPECT_EQ(CRuntimeClass::CreateObject("CKvTestAnimal"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CObject"), nullptr);
}

TEST(ObjectTest, DowncastsCheckTheKind)
{
    CKvTestPuppy puppy;
    CKvTestCat cat;
    CObject* p = &puppy;
    CObject* c = &cat;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CKvTestDog, p), &puppy);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CKvTestDog, c), nullptr);
    // A null object gives null back instead of being asked for its class.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CKvTestDog, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CKvTestAnimal, c), &cat);
}

TEST(ObjectTest, CollectionsCarryTheirRunTimeClasses)
{
    std::unique_ptr<CObject> list(CRuntimeClass::CreateObject("CObList"));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(DYNAMIC_DOWNCAST(CObList, list.get()), nullptr);
    EXPECT_FALSE(list->IsKindOf(RUNTIME_CLASS(CStringArray)));
    CStringArray strings;
    EXPECT_TRUE(strings.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_EQ(CRuntimeClass::FromName(L"CStringArray"), RUNTIME_CLASS(CStringArray));
}
