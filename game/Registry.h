#pragma once

namespace engine {
class TypeRegistry;
}

// Adds every component type the content may name (the engine's and the game's) to `registry`.
void registerAllTypes(engine::TypeRegistry& registry);
