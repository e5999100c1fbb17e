// TTaskList: deferred removal during a pass, ownership and deletion.
#include "core/task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using CV50::TTask;
using CV50::TTaskList;

namespace {

// A task that logs its runs and its deletion and does what the test gives it.
struct LogTask : TTask {
    // The log is held by reference, so each test declares its Log before the list: locals die in
    // reverse order, and tasks deleted by the list's destructor still write to a live log.
    LogTask(std::string name, std::vector<std::string>& log, std::function<bool()> body = {})
        : mName(std::move(name)), mLog(log), mBody(std::move(body)) {}
    ~LogTask() override { mLog.push_back("~" + mName); }
    // One bit per context: context 0 tests bit 0, context 1 tests bit 1.
    bool Ready(ETaskContext context) override { return mContexts & (1 << context); }
    bool DoTask() override
    {
        // The name is logged before the body runs, so a body that destroys tasks puts their "~"
        // entries after this one.
        mLog.push_back(mName);
        // True keeps the task in the list and false marks it finished; without a body the task
        // runs in every pass.
        return mBody ? mBody() : true;
    }
    std::string mName;
    std::vector<std::string>& mLog;
    std::function<bool()> mBody;
    // 3 sets bits 0 and 1, so a task is ready in both of those contexts unless a test narrows the
    // mask.
    int mContexts = 3;
};

using Log = std::vector<std::string>;

} // namespace

TEST(TaskList, FinishedTaskIsDeletedInThePassAndNotRunAgain)
{
    Log log;
    TTaskList list;
    list.AdoptTask(new LogTask("a", log, [] { return false; }));
    list.AdoptTask(new LogTask("b", log));
    list.DoAll(TTask::kUpdate);
    list.DoAll(TTask::kUpdate);
    // "~a" comes before the first "b": the finished task is deleted during the pass, before the
    // next task has its turn.
    EXPECT_EQ(log, (Log{"a", "~a", "b", "b"}));
}

TEST(TaskList, ReadyChoosesTheContext)
{
    Log log;
    TTaskList list;
    auto* drawOnly = new LogTask("draw", log);
    // Replaces the default mask, so the update pass adds nothing and the single log entry comes
    // from the draw pass.
    drawOnly->mContexts = 1 << TTask::kDraw;
    list.AdoptTask(drawOnly);
    list.DoAll(TTask::kUpdate);
    list.DoAll(TTask::kDraw);
    EXPECT_EQ(log, (Log{"draw"}));
}

TEST(TaskList, TaskThatOrphansItselfSurvivesOutsideTheList)
{
    Log log;
    TTaskList list;
    // A stack object, so the list must never delete it. It is also destroyed before the list,
    // which must have let go of it by then.
    LogTask self("self", log);
    // The result of OrphanTask becomes the task's own result, so a successful orphaning also
    // reports the task as unfinished.
    self.mBody = [&] { return list.OrphanTask(&self); };
    list.AdoptTask(&self);
    list.DoAll(TTask::kUpdate);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.OrphanTask(&self));
    list.DoAll(TTask::kUpdate);
    EXPECT_EQ(log, (Log{"self"})); // not run again and not deleted by the list
}

TEST(TaskList, TaskOrphanedByAnotherIsSkippedForTheRestOfThePass)
{
    Log log;
    TTaskList list;
    // On the stack like any orphan here that the list must not delete; it has to leave the list
    // before its scope ends.
    LogTask later("later", log);
    list.AdoptTask(new LogTask("first", log, [&] {
        // In the second pass this asks for a task that is already gone; the result is ignored.
        list.OrphanTask(&later);
        return true;
    }));
    list.AdoptTask(&later);
    list.DoAll(TTask::kUpdate);
    list.DoAll(TTask::kUpdate);
    EXPECT_EQ(log, (Log{"first", "first"}));
}

TEST(TaskList, AdoptedTaskRunsInThePassUnlessTheLastTaskAdoptedIt)
{
    struct Case {
        const char* adopter;
        Log firstPass;
        Log secondPass;
    };
    // When "a" adopts, "b" is still to come and the pass goes on to reach "new". When "b" adopts,
    // it is the last task, and "new" first runs in the second pass.
    const Case cases[] = {
        {"a", {"a", "b", "new"}, {"a", "b", "new"}},
        {"b", {"a", "b"}, {"a", "b", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adopter);
        Log log;
        TTaskList list;
        // The adopter's body runs in both passes; without this flag the second pass would adopt
        // another "new".
        bool adopted = false;
        auto adoptOnce = [&] {
            if (!adopted)
                list.AdoptTask(new LogTask("new", log));
            adopted = true;
            return true;
        };
        for (const char* name : {"a", "b"}) {
            std::function<bool()> body;
            if (std::string(name) == c.adopter)
                body = adoptOnce;
            list.AdoptTask(new LogTask(name, log, body));
        }
        list.DoAll(TTask::kUpdate);
        EXPECT_EQ(log, c.firstPass);
        // Cleared so that the second pass is compared on its own.
        log.clear();
        list.DoAll(TTask::kUpdate);
        EXPECT_EQ(log, c.secondPass);
    }
}

TEST(TaskList, DestroyAllInsideAPassDeletesEveryTaskOnce)
{
    Log log;
    TTaskList list;
    list.AdoptTask(new LogTask("a", log));
    // DestroyAll is called while this task is still inside DoTask. The expected log has no run of
    // "c" or "d" after it, just one deletion per task in order of adoption.
    list.AdoptTask(new LogTask("killer", log, [&] {
        list.DestroyAll();
        return true;
    }));
    list.AdoptTask(new LogTask("c", log));
    list.AdoptTask(new LogTask("d", log, [] { return false; }));
    list.DoAll(TTask::kUpdate);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(log, (Log{"a", "killer", "~a", "~killer", "~c", "~d"}));
}

TEST(TaskList, FinishingAfterDestroyAllDeletesOnce)
{
    Log log;
    TTaskList list;
    // Two reasons to delete the same task meet here, DestroyAll and the false result, yet
    // "~killer" may appear only once.
    list.AdoptTask(new LogTask("killer", log, [&] {
        list.DestroyAll();
        return false;
    }));
    list.DoAll(TTask::kUpdate);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(log, (Log{"killer", "~killer"}));
}

TEST(TaskList, OrphanOfAStrangerFailsAndDestructionDeletesTheRest)
{
    Log log;
    LogTask stranger("stranger", log);
    {
        // The inner scope ends the list's life before the log is checked, while the stranger
        // outlives the check and so adds no entry.
        TTaskList list;
        EXPECT_FALSE(list.OrphanTask(&stranger));
        list.AdoptTask(new LogTask("owned", log));
    }
    EXPECT_EQ(log, (Log{"~owned"}));
}
