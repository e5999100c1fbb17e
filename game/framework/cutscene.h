// A comic scene of the cutscene player, built from a scene INI: pictures (optionally animated
// by a curve set and placed in a parent picture's space), texts that fade in and out, and
// sounds, all on one timeline. TDeepObj: what is drawn in depth order. TCPicture, TCText and
// TCSound: the scene objects, also used by the main menu's animated scene. TCutscene: one
// scene, which owns its objects.
#pragma once
#include "core/str.h"
#include "core/vec.h"
#include "render/draw_spec.h"

#include <memory>
#include <vector>

class TBezierFunctionUnion;
class TIni;
namespace CV50 {
class TSprite;
class TTextSprite;
} // namespace CV50

class TDeepObj {
public:
    virtual ~TDeepObj() = default;
    virtual float GetDeep() const = 0;
    virtual void Draw() = 0;
};

class TCPicture : public TDeepObj {
public:
    // The root picture: defaults, no texture.
    TCPicture();
    // The picture of the section.
    TCPicture(const TIni& ini, const CV50::str& section);
    ~TCPicture() override;

    float GetDeep() const override { return mDeep; }
    // The sprite with the picture's own draw specification, whole tree.
    void Draw() override;
    void Update(float dt);
    // Restarts the curves.
    void Stop();
    // Computes this picture's draw specification from its values, its curves and its parent's,
    // then its children's.
    virtual void UpdateTransform();
    void AddChild(TCPicture* child);

    const CV50::TDrawSpec& GetSpec() const { return mSpec; }
    TCPicture* GetParent() const { return mParent; }

private:
    float mDeep = 0.0f;
    CV50::TVec2 mPosition;
    CV50::TVec2 mScale{1.0f, 1.0f};
    float mAngle = 0.0f;
    float mAlpha = 1.0f;
    std::shared_ptr<CV50::TSprite> mSprite;
    std::unique_ptr<TBezierFunctionUnion> mCurves;
    CV50::TDrawSpec mSpec;
    CV50::str mFolder;
    TCPicture* mParent = nullptr;
    std::vector<TCPicture*> mChildren;
};

class TCText : public TDeepObj {
public:
    enum eState { kWaiting = 0, kFadingIn, kShown, kFadingOut, kDone };

    // The speeds are those of the scene, used when the section has none.
    TCText(const TIni& ini, const CV50::str& section, float showSpeed, float hideSpeed);
    ~TCText() override;

    float GetDeep() const override { return mDeep; }
    // Nothing while waiting.
    void Draw() override;
    // One state change at most: a fade begins on the update after its time is reached.
    void Update(float dt);
    void Stop();

    eState GetState() const { return mState; }
    float GetAlpha() const;

private:
    float mTime = 0.0f;
    float mStart = 0.0f;
    float mEnd = 0.0f;
    eState mState = kWaiting;
    float mShowSpeed;
    float mHideSpeed;
    float mDeep = 0.0f;
    std::shared_ptr<CV50::TTextSprite> mSprite;
};

class TCSound {
public:
    TCSound(const TIni& ini, const CV50::str& section);
    // Stops the sound.
    ~TCSound();
    // Plays once when the elapsed time reaches a play time above 0.
    void Update(float dt);
    void Stop();

private:
    float mElapsed = 0.0f;
    float mPlayTime;
    CV50::str mName;
};

class TCutscene {
public:
    // A scene INI the resource manager has not loaded is an error: the scene is empty and
    // over at once.
    explicit TCutscene(const CV50::str& name);
    virtual ~TCutscene();
    TCutscene(const TCutscene&) = delete;
    TCutscene& operator=(const TCutscene&) = delete;

    // True once the scene's time has reached its length.
    bool Update(float dt);
    void Draw();
    // Back to the start: curves restarted, texts hidden, sounds stopped.
    void Stop();

    const std::vector<std::unique_ptr<TCPicture>>& GetPictures() const { return mPictures; }
    const std::vector<std::unique_ptr<TCText>>& GetTexts() const { return mTexts; }
    float GetTime() const { return mTime; }
    float GetLength() const { return mLength; }

protected:
    // Hangs a picture of a scene that builds more than its sections from the root, in the depth
    // order (after the pictures of equal depth built before it).
    void AddRootPicture(std::unique_ptr<TCPicture> picture);

private:
    // Equal depths keep the order of building, which never changes while the scene runs.
    void SortDeepList();

    TCPicture mRoot;
    std::vector<TDeepObj*> mDeepList;
    std::vector<std::unique_ptr<TCPicture>> mPictures;
    std::vector<std::unique_ptr<TCText>> mTexts;
    std::vector<std::unique_ptr<TCSound>> mSounds;
    float mTime = 0.0f;
    float mLength = 0.0f;
};
