// dup and dup2 for programs run under Node.js on the real file system. Emscripten's own open
// the duplicated stream's path again, which a standard stream has not, and first close the
// target's node descriptor, which for standard error is the process's own: capturing standard
// error (GoogleTest's CaptureStderr) lost it for good. Here a duplicate shares the node
// descriptor, counted, and closing a stream closes that descriptor with its last stream.
mergeInto(LibraryManager.library, {
  $quorvexNodeShares: {},
  $quorvexNodeRelease__deps: ['$quorvexNodeShares'],
  $quorvexNodeRelease: function(stream) {
    var nfd = stream.nfd;
    var left = (quorvexNodeShares[nfd] || 1) - 1;
    if (left > 0) {
      quorvexNodeShares[nfd] = left;
    } else {
      delete quorvexNodeShares[nfd];
      if (nfd > 2) require('fs').closeSync(nfd);
    }
    FS.closeStream(stream.fd);
  },
  $quorvexNodeDup__deps: ['$quorvexNodeShares', '$quorvexNodeRelease'],
  $quorvexNodeDup: function(fd, target) {
    var old = SYSCALLS.getStreamFromFD(fd);
    if (old.stream_ops) return -{{{ cDefine('EBADF') }}};
    var there = FS.getStream(target);
    if (there) quorvexNodeRelease(there);
    var copy = Object.assign({}, old);
    copy.fd = target;
    FS.streams[target] = copy;
    quorvexNodeShares[old.nfd] = (quorvexNodeShares[old.nfd] || 1) + 1;
    return target;
  },
  __syscall_dup__deps: ['$quorvexNodeDup'],
  __syscall_dup: function(fd) {
    return quorvexNodeDup(fd, FS.nextfd());
  },
  __syscall_dup3__deps: ['$quorvexNodeDup'],
  __syscall_dup3: function(fd, target, flags) {
    if (fd === target) return -{{{ cDefine('EINVAL') }}};
    return quorvexNodeDup(fd, target);
  },
  fd_close__deps: ['$quorvexNodeRelease'],
  fd_close: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (stream.stream_ops) {
      FS.close(stream);
    } else {
      quorvexNodeRelease(stream);
    }
    return 0;
  },
});
