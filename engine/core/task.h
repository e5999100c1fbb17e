// TTask: a piece of work run once per frame until it reports that it is finished; TTaskList:
// the ordered list that runs its tasks and owns them. Main thread only.
#pragma once
#include <list>

namespace CV50 {

class TTask {
public:
    // The pass a task list runs: the update pass (twice a frame) or the draw pass.
    enum ETaskContext { kUpdate = 0, kDraw = 1 };

    virtual ~TTask() = default;
    // False skips the task in this pass; a task that must act once per frame answers for one context.
    virtual bool Ready(ETaskContext context) { return true; }
    // True to stay in the list, false when finished (the list then deletes it).
    virtual bool DoTask() = 0;
};

class TTaskList {
public:
    TTaskList() = default;
    ~TTaskList();

    TTaskList(const TTaskList&) = delete;
    TTaskList& operator=(const TTaskList&) = delete;

    // Appends and takes ownership; allowed during a pass. A task adopted during a pass runs in
    // that pass, unless the task that adopted it is the last of the list.
    void AdoptTask(TTask* task);
    // Gives the task up without deleting it; during a pass it is skipped at once and taken out
    // after the pass. False when it is not in the list.
    bool OrphanTask(TTask* task);
    // One pass over the tasks in list order.
    void DoAll(TTask::ETaskContext context);
    // Deletes every task; during a pass they are deleted (each once) when the pass ends.
    void DestroyAll();

    bool IsEmpty() const { return mTasks.empty(); }

private:
    bool mRunning = false;
    std::list<TTask*> mTasks;
    std::list<TTask*> mOrphaned;
    std::list<TTask*> mToDelete;
};

} // namespace CV50
