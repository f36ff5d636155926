// NotAComponent.so: links TestComp.so but has no registration entry points
// of its own, so registering it must not register TestComp's classes.
extern "C" int notAComponent() {
  return 0;
}
