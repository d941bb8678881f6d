#pragma once
// The script API reference as files: Markdown for people, annotations for the Lua language server.
//
// Markdown: "README.md" (the index: the modules, and the members every component class has) and one
// file a module ("Global.md", "Engine.md", "Engine.UI.md", ...) listing its classes and their members
// in registration order. Annotations: one "<module>.lua" a module with "---@meta", the classes with
// their fields and functions, overloads as "---@overload", enumerations as "---@enum".

#include <map>
#include <string>

#include "app/api/api_model.h"

namespace hollin::app {

/// File name -> content.
using ApiFiles = std::map<std::string, std::string>;

ApiFiles RenderMarkdown(const ApiReference& api);
ApiFiles RenderLuaLs(const ApiReference& api);

}  // namespace hollin::app
