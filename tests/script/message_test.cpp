// Messages: the Lua form (read-only fields, collected by Lua), class identity and the wrapper
// that carries a Lua-made message through the engine.
#include "script/lua_bind.h"
#include "script/message_lua.h"
#include "script_test_support.h"

using namespace CV50;
using scripttest::ScriptTest;

namespace {

// Raised by the destructor below. It is shared by the whole process, so a test that reads it has
// to set it to 0 first.
int gMessageTestDeleted = 0;

class TMessageTestCounted : public TMessage {
public:
    TMessageTestCounted() : TMessage(TMessage::kUserMessageBase, "counted") {}
    ~TMessageTestCounted() override { ++gMessageTestDeleted; }
};

class MessageTest : public ScriptTest {
protected:
    void SetUp() override
    {
        // The base goes first because it provides the Lua state that the next lines use.
        ScriptTest::SetUp();
        lua_pushdirectclosure(L(), &CreateNamedMessage);
        lua_setglobal(L(), "CreateNamedMessage");
    }
};

TEST_F(MessageTest, LuaReadsTypeAndNameAndCannotWrite)
{
    Run("m = CreateNamedMessage(3, 'ok')");
    EXPECT_EQ(Eval("m.type"), "3");
    EXPECT_EQ(Eval("m.name"), "ok");
    EXPECT_EQ(Eval("m.target"), "nil");
    // Writing a field raises a Lua error. pcall turns it into false, so the chunk still finishes
    // and the unchanged type can be read afterwards.
    EXPECT_EQ(Eval("pcall(function() m.type = 4 end)"), "false");
    EXPECT_EQ(Eval("m.type"), "3");

    // A null message still gives Lua something that can be indexed: its fields read as nil and the
    // script does not stop with an error.
    qnPushMessage(L(), nullptr);
    lua_setglobal(L(), "empty");
    EXPECT_EQ(Eval("empty.type"), "nil");
}

TEST_F(MessageTest, LuaOwnsPushedMessages)
{
    gMessageTestDeleted = 0;
    // Pushing hands the message to Lua, so nothing here deletes it. Once popped it has no
    // reference left and the collector destroys it.
    qnPushMessage(L(), new TMessageTestCounted);
    lua_pop(L(), 1);
    Run("CreateNamedMessage(1, 'dropped')");
    Run("collectgarbage()");
    // The message named 'dropped' is not of the counting class, so the total is 1 and not 2.
    EXPECT_EQ(gMessageTestDeleted, 1);
}

TEST_F(MessageTest, ClassIdentity)
{
    // The factory returns a raw pointer that the caller has to delete.
    std::unique_ptr<TMessage> plain(TMessageDynamicCreate());
    EXPECT_EQ(plain->GetType(), TMessage::kGeneric);
    EXPECT_EQ(plain->GetName(), str(""));
    EXPECT_EQ(plain->GetTarget(), nullptr);
    EXPECT_STREQ(plain->GetTypeName(), "TMessage");
    EXPECT_TRUE(plain->IsKindOf(TMessage::ClassId()));
    EXPECT_FALSE(plain->IsKindOf(TLuaMessageWrapper::ClassId()));
    // GetCast gives null when the object is not of the class asked for, in step with IsKindOf.
    EXPECT_EQ(plain->GetCast<TLuaMessageWrapper>(), nullptr);
    EXPECT_NE(TMessage::ClassId(), TLuaMessageWrapper::ClassId());
}

TEST_F(MessageTest, TheWrapperCarriesTheLuaMessage)
{
    Run("m = CreateNamedMessage(1001, 'posted')");
    lua_getglobal(L(), "m");
    // Reads the message without taking it off the stack, so the wrapper on the next line can still
    // pick it up. Lua remains the owner of the pointer.
    TMessage* made = qnToMessage(L(), -1);
    auto wrapper = std::make_unique<TLuaMessageWrapper>(L());
    // The wrapper answers with the type and name of the message it carries, so code that handles a
    // TMessage need not know that it came from Lua.
    EXPECT_EQ(wrapper->GetType(), 1001);
    EXPECT_EQ(wrapper->GetName(), str("posted"));
    EXPECT_STREQ(wrapper->GetTypeName(), "TLuaMessageWrapper");
    TMessage* asMessage = wrapper.get();
    EXPECT_EQ(asMessage->GetCast<TLuaMessageWrapper>(), wrapper.get());
    EXPECT_TRUE(asMessage->IsKindOf(TMessage::ClassId()));
    EXPECT_EQ(wrapper->GetLuaMessage().Get(), made);

    // The wrapper keeps the Lua message alive after the script drops it.
    Run("m = nil; collectgarbage()");
    // After the collection the pointer is valid only because the wrapper holds the Lua value. Once
    // the wrapper goes, it must not be used.
    EXPECT_EQ(wrapper->GetLuaMessage().Get(), made);
    EXPECT_EQ(made->GetName(), str("posted"));
}

} // namespace
