/*
 * Describes the scene node, texture and material classes to luabind and registers them as Lua
 * globals in one call. Scripts then make nodes and materials themselves and configure them through
 * the setters bound here.
 */
#include "RenderBindings.h"

#include "core/Renderer/DirectX/Material.h"
#include "core/Renderer/Node.h"
#include "core/Renderer/RenderNode.h"
#include "core/TextureFromFile.h"

#include <luabind/luabind.hpp>

namespace tessel {

void RegisterRenderBindings(lua_State* state)
{
    using namespace luabind;
    // Node has to stand before RenderNode, which names it as its base; that link lets scripts call
    // SetWeight and SetClampOffset on a RenderNode too.
    module(state)[(
        class_<Node>("Node")
            .def(constructor<>())
            .def("SetWeight", &Node::SetWeight)
            .def("SetClampOffset", &Node::SetClampOffset),
        class_<RenderNode, Node>("RenderNode")
            .def(constructor<>())
            .def("SetShadowRadius", &RenderNode::SetShadowRadius),
        class_<TextureFromFile>("TextureFromFile"),
        class_<Material>("Material")
            .def(constructor<>())
            .def("SetAmbient", &Material::SetAmbient)
            .def("SetDiffuse", &Material::SetDiffuse)
            .def("SetSpecular", &Material::SetSpecular)
            .def("SetEmissive", &Material::SetEmissive)
            .def("SetSpecularPower", &Material::SetSpecularPower)
            .def("SetTexture", &Material::SetTexture)
            .def("SetEffectPath", &Material::SetEffectPath),
        def("LoadMaterialTexture", &Material::LoadTexture)
    )];
}

}  // namespace tessel
