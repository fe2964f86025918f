#include "cmd/root/root.h"

int main(int argc, char** argv) {
  sn::Execute(argc, argv);
  return 0;
}
