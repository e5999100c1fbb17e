// TTaskList: removal during a pass is deferred to its end, so the walk stays valid.
#include "core/task.h"

#include <algorithm>

namespace CV50 {

namespace {
bool TaskListContains(const std::list<TTask*>& list, const TTask* task)
{
    return std::find(list.begin(), list.end(), task) != list.end();
}
} // namespace

TTaskList::~TTaskList()
{
    DestroyAll();
}

void TTaskList::AdoptTask(TTask* task)
{
    if (task)
        mTasks.push_back(task);
}

bool TTaskList::OrphanTask(TTask* task)
{
    const auto it = std::find(mTasks.begin(), mTasks.end(), task);
    if (it == mTasks.end())
        return false;
    if (mRunning)
        mOrphaned.push_back(task);
    else
        mTasks.erase(it);
    return true;
}

void TTaskList::DoAll(TTask::ETaskContext context)
{
    mRunning = true;
    for (auto it = mTasks.begin(); it != mTasks.end();) {
        const auto current = it++;
        TTask* task = *current;
        if (TaskListContains(mOrphaned, task) || !task->Ready(context) || task->DoTask())
            continue;
        mTasks.erase(current);
        mToDelete.remove(task);
        // A deleted task's address may be reused by a task adopted later in this pass; a stale
        // entry would orphan that newcomer.
        mOrphaned.remove(task);
        delete task;
    }
    mRunning = false;

    for (TTask* task : mOrphaned)
        OrphanTask(task);
    mOrphaned.clear();
    std::list<TTask*> doomed;
    doomed.swap(mToDelete);
    for (TTask* task : doomed)
        delete task;
}

void TTaskList::DestroyAll()
{
    if (mRunning) {
        for (TTask* task : mTasks) {
            if (!TaskListContains(mOrphaned, task))
                mOrphaned.push_back(task);
            if (!TaskListContains(mToDelete, task))
                mToDelete.push_back(task);
        }
        return;
    }
    for (TTask* task : mTasks) {
        if (!TaskListContains(mOrphaned, task))
            delete task;
    }
    for (TTask* task : mToDelete)
        delete task;
    mTasks.clear();
    mOrphaned.clear();
    mToDelete.clear();
}

} // namespace CV50
