/*
 * Keeps a movable frame and turns it into a matrix on demand. Rotations, moves and LookAt change
 * the axes or the position at once and merely set dirty_; the next matrix getter squares up the
 * axes through RebuildFrame and refills matrix_. Moves and LookAt also notify the watcher, while
 * rotations do not, because they leave the position alone.
 */
#include "Transform.h"

namespace math {

Transform::Transform()
    : right_(1, 0, 0), up_(0, 1, 0), look_(0, 0, 1), position_(0, 0, 0), scale_(1, 1, 1)
{
}

void Transform::RebuildFrame()
{
    dirty_ = false;
    look_ = Vector3Normalize(look_);
    // Look keeps its direction and up is derived from look and right, so the stored up has no
    // influence here. Right must not be parallel to look, or the cross product is zero and both up
    // and right collapse. Up has to come first because right is then rebuilt from it.
    up_ = Vector3Normalize(Vector3Cross(look_, right_));
    right_ = Vector3Normalize(Vector3Cross(up_, look_));
}

const Matrix4& Transform::GetWorldMatrix()
{
    if (!dirty_)
        return matrix_;
    RebuildFrame();
    const Matrix4 rotation(right_.x, up_.x, -look_.x, 0,
                           right_.y, up_.y, -look_.y, 0,
                           right_.z, up_.z, -look_.z, 0,
                           0, 0, 0, 1);
    // Scaling stands on the left, so it acts along the object's own axes before the rotation. The
    // position is written in afterwards and is therefore neither scaled nor rotated.
    matrix_ = Matrix4Multiply(Matrix4Scaling(scale_.x, scale_.y, scale_.z), rotation);
    matrix_.m[3][0] = position_.x;
    matrix_.m[3][1] = position_.y;
    matrix_.m[3][2] = position_.z;
    matrix_.m[3][3] = 1.0f;
    return matrix_;
}

const Matrix4& Transform::GetViewMatrix()
{
    if (!dirty_)
        return matrix_;
    RebuildFrame();
    // The inverse of an orthonormal frame is its transpose, so the axes fill the columns and the
    // position is projected on them with a minus sign. With the default axes and position (0, 0,
    // 5), the world origin lands at z = -5, in front of the camera.
    matrix_ = Matrix4(right_.x, up_.x, look_.x, 0,
                      right_.y, up_.y, look_.y, 0,
                      right_.z, up_.z, look_.z, 0,
                      -Vector3DotProduct(right_, position_), -Vector3DotProduct(up_, position_),
                      -Vector3DotProduct(look_, position_), 1);
    return matrix_;
}

void Transform::RotateAbout(const Matrix4& rotation, Vector3& first, Vector3& second)
{
    // The axis of the turn is not passed in, since turning it about itself changes nothing. The
    // matrices used here have no translation, so transforming the axes as points is the same as
    // transforming directions.
    first = Vector3TransformCoord(first, rotation);
    second = Vector3TransformCoord(second, rotation);
    dirty_ = true;
}

void Transform::Pitch(float angle)
{
    pitch_ += angle;
    RotateAbout(Matrix4RotationAxis(right_, angle), up_, look_);
}

void Transform::Yaw(float angle)
{
    yaw_ += angle;
    RotateAbout(Matrix4RotationAxis(up_, angle), right_, look_);
}

void Transform::Roll(float angle)
{
    roll_ += angle;
    RotateAbout(Matrix4RotationAxis(look_, angle), right_, up_);
}

void Transform::RotateY(float angle) { RotateAbout(Matrix4RotationY(angle), right_, look_); }

void Transform::LookAt(const Vector3& target, const Vector3& eye, const Vector3& up)
{
    const Matrix4 view = Matrix4LookAtRH(eye, target, up);
    // The view matrix holds the axes in its columns, so they are read down the rows.
    right_ = Vector3(view.m[0][0], view.m[1][0], view.m[2][0]);
    up_ = Vector3(view.m[0][1], view.m[1][1], view.m[2][1]);
    look_ = Vector3(view.m[0][2], view.m[1][2], view.m[2][2]);
    position_ = eye;
    dirty_ = true;
    // Reported last, so a watcher that reads this transform from its callback finds the new
    // position and a cache already marked stale.
    watch_.Report();
}

void Transform::MoveAlongRight(float distance)
{
    position_ += right_ * distance;
    dirty_ = true;
    watch_.Report();
}

void Transform::MoveAlongLook(float distance)
{
    position_ += look_ * distance;
    dirty_ = true;
    watch_.Report();
}

} // namespace math
