#pragma once
// The object types the registry creates, compared in a fixed order with the Lua globals that
// name them (read at each call; when two globals hold one value the earlier row wins).
class IBaseObject;

// A new object of the type, or null for a type that is not created here.
IBaseObject* CreateObjectOfType(int type);
