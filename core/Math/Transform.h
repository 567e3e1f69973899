#pragma once

#include "Matrix4.h"
#include "Vector3.h"

// The placement of anything that moves or is drawn: an orthonormal frame (right, up, look), a position
// and a scale, with one cached matrix rebuilt only after a change.
//
// The cache is shared by both readings of the frame: whichever of GetWorldMatrix and GetViewMatrix runs
// first after a change fills it in its own form, and both return that matrix until the next change. A
// transform is read one way for its whole life (an object's placement, or a camera), so callers rely on
// either accessor handing back the same matrix; for instance the scene reads a camera's view matrix
// through GetWorldMatrix.
namespace math {

// Told of every change of a watched transform's position, with the tag it was watched under: a
// spatial index of moving things stays exact without looking at every position again.
class PositionWatcher {
public:
    virtual void PositionChanged(int tag) = 0;

protected:
    ~PositionWatcher() = default;
};

class Transform {
public:
    Transform();

    // Every later change of the position (SetPosition, LookAt, the moves, an assignment) is reported
    // to the watcher; null stops the reports. One watcher at a time; a copy of a transform is not
    // watched.
    void WatchPosition(PositionWatcher* watcher, int tag) { watch_.Set(watcher, tag); }

    const Matrix4& GetWorldMatrix();
    const Matrix4& GetViewMatrix();

    // Turns the frame about its own right, up or look axis; the running totals add the angle.
    void Pitch(float angle);
    void Yaw(float angle);
    void Roll(float angle);
    // Turns right and look about the world y axis; up follows at the next rebuild; the totals stay.
    void RotateY(float angle);
    // Places the frame at eye with look pointing from target back to eye (the camera sees along -look).
    void LookAt(const Vector3& target, const Vector3& eye, const Vector3& up);
    void MoveAlongRight(float distance);
    void MoveAlongLook(float distance);

    const Vector3& GetRight() const { return right_; }
    const Vector3& GetUp() const { return up_; }
    const Vector3& GetLook() const { return look_; }
    const Vector3& GetPosition() const { return position_; }
    const Vector3& GetScale() const { return scale_; }
    void SetRight(const Vector3& right) { right_ = right; dirty_ = true; }
    void SetUp(const Vector3& up) { up_ = up; dirty_ = true; }
    void SetLook(const Vector3& look) { look_ = look; dirty_ = true; }
    void SetPosition(const Vector3& position)
    {
        position_ = position;
        dirty_ = true;
        watch_.Report();
    }
    void SetScale(const Vector3& scale) { scale_ = scale; dirty_ = true; }

    float GetPitch() const { return pitch_; }
    float GetYaw() const { return yaw_; }
    float GetRoll() const { return roll_; }
    bool IsDirty() const { return dirty_; }

private:
    void RotateAbout(const Matrix4& rotation, Vector3& first, Vector3& second);
    // Makes the axes orthonormal around the look direction and clears the dirty flag.
    void RebuildFrame();

    Matrix4 matrix_;
    Vector3 right_;
    Vector3 up_;
    Vector3 look_;
    Vector3 position_;
    Vector3 scale_;
    float pitch_ = 0.0f;
    float yaw_ = 0.0f;
    float roll_ = 0.0f;
    bool dirty_ = true;

    // Declared last: copying a transform assigns every other field first, then reports the new
    // position to the watcher of the transform assigned to (which keeps its watcher).
    class Watch {
    public:
        Watch() = default;
        Watch(const Watch&) {}
        Watch& operator=(const Watch&)
        {
            Report();
            return *this;
        }
        void Set(PositionWatcher* watcher, int tag)
        {
            watcher_ = watcher;
            tag_ = tag;
        }
        void Report() const
        {
            if (watcher_ != nullptr)
                watcher_->PositionChanged(tag_);
        }

    private:
        PositionWatcher* watcher_ = nullptr;
        int tag_ = 0;
    };
    Watch watch_;
};

} // namespace math
