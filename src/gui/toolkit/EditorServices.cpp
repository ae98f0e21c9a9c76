#include "gui/toolkit/EditorServices.h"

EditorServices::~EditorServices() = default;
