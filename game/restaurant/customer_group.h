// TLRCustomerGroup: the guests of one schedule entry, standing side by side in one place of the
// waiting line. The player picks the group up by one member and drags it over the tables: over
// a free seat (and its partner seat for a pair) the members preview seated there; released over
// a preview they are seated for good, anywhere else they go back to the line in arrival order.
// While no fitting seat is under the mouse a hint above it says why. The queue creates, feeds,
// updates and deletes the group; the seats take the members over on a drop. Main thread only.
#pragma once
#include "restaurant/object.h"

#include <array>
#include <memory>
#include <vector>

class TLRCustomer;
class TLRCustomerPlace;
class TSpriteText;

class TLRCustomerGroup : public TLRObject {
public:
    // The hints, in the order of their string keys.
    enum eHint : int { kHintOneSeat, kHintTwoSeats, kHintClearDishes, kHintNumber, kHints };
    TLRCustomerGroup();
    ~TLRCustomerGroup() override;

    eObjectID GetObjectID() const override { return kObjectCustomerGroup; }
    bool IsObjectID(eObjectID id) const override { return id == GetObjectID(); }
    void Update(float dt) override;
    // Marks the member under the point (the topmost first; it greets the mouse); false while
    // locked.
    bool HitTest(const CV50::TPoint& point) override;
    // The members' spacing from "config/{world}/c_customers_queue.xml".
    virtual void Init();
    virtual void SetScale(float scale);

    // The group owns the members it holds until they are seated.
    void AddCustomer(TLRCustomer* customer);
    void AddPlace(TLRCustomerPlace* seat);
    void ResetOverCustomer();
    void OnMouseDown();
    // The seat is the one whose drop outline holds the point, or null.
    void OnMouseMove(const CV50::TPoint& point, TLRCustomerPlace* seat);
    void OnMouseUp();
    void SetQueuePosition(const CV50::TVec2& position);
    void SetQueueScale(float scale);

    // Seated, or gone from the line.
    bool NeedDelete() const;
    // A member leaves the line angry.
    bool CustomersLeave() const;
    void SetCustomersState(int state);
    void SetStateForCurrPlates(int chair, bool clear);
    void FillCustomersFromPattern();
    void FillCustomersFromGrabPattern();
    // A seat's table partner in the level's seat list (odd numbers pair with the next seat),
    // or null.
    TLRCustomerPlace* GetPrevPlace(TLRCustomerPlace* seat) const;
    TLRCustomerPlace* GetNextPlace(TLRCustomerPlace* seat) const;
    // The drop test: true when every member has a free seat around this one, which then
    // shows the members seated as a preview.
    bool CustomersSeating(TLRCustomerPlace* seat);
    void SetPositionAndLayer();

    // ---- broadcasts to the members ----
    void JukeBoxIncMood();
    void ChangeCustomersMood(int hearts);
    void SetDenyDecreaseMood(bool deny);
    void SetDenyOrder(bool deny);
    bool DirectorNoiseStarted() const;
    void DirectorNoiseProcessed();
    void DirectorDecreaseMood();

    const std::vector<TLRCustomer*>& GetCustomers() const { return mCustomers; }
    const std::vector<TLRCustomerPlace*>& GetPreviewPlaces() const { return mPreview; }
    int GetOverCustomer() const { return mOver; }
    int GetGrabbedCustomer() const { return mGrabbed; }
    // The hint shown, or -1.
    int GetShownHint() const;
    const TSpriteText& GetHint(eHint hint) const { return *mHints[hint]; }

private:
    void HideHints();
    void MoveMember(int from, int to);
    // Drops the preview and returns the members to their grab arrangement, waiting.
    void HangAtMouse();

    CV50::TVec2 mLineStep;
    CV50::TVec2 mDragStep;
    std::vector<TLRCustomer*> mCustomers;
    std::vector<TLRCustomer*> mLineOrder; // owned
    std::vector<TLRCustomer*> mGrabOrder;
    std::vector<TLRCustomerPlace*> mPlaces;
    std::vector<TLRCustomerPlace*> mPreview;
    CV50::TVec2 mLinePos;
    CV50::TVec2 mDragPoint;
    int mOver = -1;
    int mGrabbed = -1;
    float mLineScale = 1;
    std::array<std::shared_ptr<TSpriteText>, kHints> mHints;
    bool mDirtyTable = false;
    bool mWrongSeat = false;
};
